/*
 * Sets up grid-view tests: SetUp brings up the engine's test database, starts motor for that
 * engine's kind and creates the grid-view tables. StoreView then inserts saved views into Layout,
 * and LiveColumns supplies a column set to compare them against.
 */
#pragma once

#include "EngineFixture.h"
#include "ScriptedPrompter.h"

#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "gridviews/GridViewsSchema.h"
#include "platform/grid/GridHost.h"

// A database with table Layout, a scripted prompter, and helpers to store views.
class ViewsTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skipped engine has no database, so nothing further is built.
        if (IsSkipped())
            return;
        // motor has to be started before catalogue.Create, which is given it to build the tables.
        motor.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
        SchemaCatalogue catalogue;
        AddGridViewTables(catalogue);
        catalogue.Create(Db(), motor);
    }

    qint64 StoreView(qint32 idForm, const QString &owner, const QString &name, const QString &text)
    {
        // UsoLayout is always stored as 0; the value returned is the generated IdLayout of the new
        // row.
        return Db().InsertReturningId(
            "INSERT INTO Layout (IdForm, UsoLayout, CodUsr, DescLayout, TxtLayout) VALUES (?, 0, ?, ?, ?)",
            {idForm, owner, name, GridLayout::TextToBytes(text)}, "IdLayout");
    }

public:
    // The live grid of a list screen: four columns, two with a table alias.
    static GridLayout LiveColumns()
    {
        GridLayout l;
        auto add = [&](const QString &key, const QString &field, GridDataType type, const QString &qualifier) {
            // Each column passes its key twice and gets width 1200; only the qualifier differs per
            // column.
            l.AddColumn(key, key, field, 1200, type).sqlQualifier = qualifier;
        };
        add("Numero", "Numero", GridDataType::Number, "E");
        add("Cliente", "Cliente", GridDataType::Text, "");
        add("Qt", "Qt", GridDataType::Number, "");
        add("DataX", "DataX", GridDataType::Date, "E");
        return l;
    }

protected:
    cls2004MotorSQL motor;
    ScriptedPrompter prompter;
};
