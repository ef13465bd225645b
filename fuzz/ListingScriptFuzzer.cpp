// The listing script language: configuration tokens, placeholders turned into SQL from the
// parameters, comments, command blocks and the final SELECT, all as text (no database).

#include "FuzzSetup.h"

#include "listings/Cls2004ListaParSql.h"
#include "listings/cls2004ListaFazSQL.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSetup::ProgramFolder();
    QString script = FuzzSetup::Text(data, size);
    static const Cls2004ListaParSql *parametros = [] {
        auto *p = new Cls2004ListaParSql;
        p->InserirParametro(1, 7);
        p->InserirParametro(2, QStringLiteral("x'#[y]#"));
        p->InserirParametro(3, QStringLiteral("2026-01-02"));
        return p;
    }();
    cls2004ListaFazSQL sql;
    sql.ListaParametros = parametros;
    try {
        sql.SubstituirConfiguracoes(script);
        const QString filtrado = sql.ProcessarSQLFiltro(script);
        cls2004ListaFazSQL::ContaComandos(filtrado);
        cls2004ListaFazSQL::RetiraComentarios(filtrado);
        sql.RetiraComandosSQL(filtrado);
    } catch (...) {
        // The language's own refusals (RuntimeError) are the script's errors, reported by the
        // caller; a crash or a sanitizer report is what this looks for.
    }
    return 0;
}
