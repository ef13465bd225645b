#pragma once

#include "EngineFixture.h"

#include "base/cls2004MotorSQL.h"

#include <QVariantMap>

// A fresh database with the document and stock tables, the table names filled, the
// operator ANA logged in and warehouses on.
class DocumentTest : public EngineTest
{
protected:
    void SetUp() override;

    const cls2004MotorSQL &Dialecto() const { return m_dialecto; }
    // Inserts one TipoDocumento row with the given columns; the others stay NULL.
    void InsereTipo(const QVariantMap &colunas);

private:
    cls2004MotorSQL m_dialecto;
};
