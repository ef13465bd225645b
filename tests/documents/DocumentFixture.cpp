/*
 * Prepares each document test: after the base fixture, the operator code is set to ANA and
 * warehouses are switched on in the global configuration. Document and stock tables are then
 * created with a dialect matching the engine. InsereTipo writes one TipoDocumento row from a
 * column-to-value map.
 */
#include "DocumentFixture.h"

#include "base/SchemaCatalogue.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "config/cls2004UserTarvo.h"
#include "documents/DocumentSchema.h"
#include "stock/StockSchema.h"

#include <QStringList>

void DocumentTest::SetUp()
{
    EngineTest::SetUp();
    if (IsSkipped())
        return;
    UserTarvo().setCODIGO(QStringLiteral("ANA"));
    ConfigGlobal().setTemArmazens(true);
    m_dialecto.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
    SchemaCatalogue catalogo;
    AddDocumentTables(catalogo);
    AddStockTables(catalogo);
    catalogo.Create(Db(), m_dialecto);
}

void DocumentTest::InsereTipo(const QVariantMap &colunas)
{
    QStringList nomes, marcas;
    QVariantList valores;
    // One pass fills names, ? marks and values together, so they stay in the same order; keys go
    // into the SQL text as written.
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
        nomes.append(it.key());
        marcas.append(QStringLiteral("?"));
        valores.append(it.value());
    }
    Db().Execute(QStringLiteral("INSERT INTO TipoDocumento (%1) VALUES (%2)")
                     .arg(nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                 valores);
}
