#pragma once

#include "EngineFixture.h"
#include "ScriptedPrompter.h"

#include "admin/Catalogue.h"
#include "base/ContextoTrabalho.h"
#include "base/IdentitySchema.h"
#include "base/MV2004RotinasBase.h"
#include "base/MVGlobais.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/ConfigSchema.h"
#include "config/CriaUtilizador.h"
#include "config/cls2004UserTarvo.h"
#include "documents/DocumentDemo.h"
#include "gridviews/VistasSistema.h"
#include "platform/db/Recordset.h"
#include "production/ProductionDemo.h"
#include "screens/orders/ConsultaListaEnc.h"
#include "screens/orders/OrderListDemo.h"
#include "stock/StockDemo.h"
#include "terminal/TerminalDemo.h"

// The demo plant on the test's engine, as `vorta-db init-demo` makes it, and the list of a
// station read through the list query, as on a fixed day (`hoje`, the day of the demo's change
// entry), so that the day counts do not depend on when the test runs.
class DemoListTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        UseGlobalDialect([](SchemaCatalogue &c) { c = FullCatalogue(); });
        motor = cls2004MotorSQL::For(Db());
        Connection &db = Db();
        SeedDemoCompany(db);
        SeedDemoConfig(db);
        SeedDemoDocuments(db);
        SeedDemoProducts(db);
        SeedDemoUsers(db);
        SeedDemoStations(db);
        SeedDemoStationUsers(db);
        ContextoTrabalho contexto;
        contexto.DataTrabalho = hoje;
        contexto.Operador = QStringLiteral("SUP");
        contexto.Terminal = 1;
        SeedDemoProduction(db, contexto);
        SeedDemoOrderList(db, contexto);
        // The change entry is dated the day of the seeding; the list is read as on that day.
        ASSERT_EQ(db.Execute("UPDATE InfoBase SET DataST = ? WHERE EstadoST = 10", {DataSQL(hoje).mid(1, 10)}), 1);
    }

    qint32 Posto(const QString &codigo)
    {
        return Db().Scalar("SELECT IdWPT FROM WorkPT WHERE CodWPT = ?", {codigo}).toInt();
    }
    qint16 Tipo(const QString &codigo)
    {
        return qint16(Db().Scalar("SELECT TipoWPT FROM WorkPT WHERE CodWPT = ?", {codigo}).toInt());
    }

    FiltroListaEnc Filtro(const QString &codigo, SubconjuntoEnc s)
    {
        FiltroListaEnc f;
        f.tipoPosto = Tipo(codigo);
        f.idPosto = Posto(codigo);
        f.subconjunto = s;
        f.hoje = hoje;
        return f;
    }

    // "ENC 2026/1 Parcial PARTE_V" per row, in document order.
    QStringList Linhas(const FiltroListaEnc &f)
    {
        Recordset r = Db().Query(SQLListaEnc(f, motor) + " ORDER BY Designacao");
        QStringList out;
        const auto estados = ValoresEstado();
        for (r.MoveFirst(); !r.IsEOF(); r.MoveNext()) {
            QString estado;
            for (const auto &e : estados)
                if (e.first == r.Int("MyState"))
                    estado = e.second;
            out << QStringLiteral("%1 %2 %3")
                       .arg(r.Text("Designacao"), estado,
                            EstiloLinhaEnc(r.Value("MyState"), r.Value("StatusOrdem"), r.Value("Atraso"),
                                           r.Value("DiasMod")));
        }
        return out;
    }

    cls2004MotorSQL motor;
    QDate hoje {2026, 12, 14};
    ScriptedPrompter prompter;
};
