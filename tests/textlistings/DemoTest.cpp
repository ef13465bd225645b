/*
 * Runs the demo label listing end to end on each engine. The full catalogue is installed and the
 * demo plant seeded, and the demo listing files are written to the fixture's folder. The label
 * listing is then loaded, given the lowest piece-line id as parameter 1 and printed straight to
 * etiquetas.prn. The bytes of that file are checked for the expected opening sequence, the piece
 * line and the closing bytes.
 */
#include "EngineFixture.h"
#include "ScriptedPrompter.h"

#include "admin/Catalogue.h"
#include "base/SchemaCatalogue.h"
#include "platform/system/ProgramFolder.h"
#include "textlistings/TextListingsDemo.h"
#include "textlistings/cls2004ListaDOS.h"

#include <QDir>
#include <QFile>

namespace {

class DemoEtiqueta : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        // The dialect gets the full catalogue before the demo plant is seeded into the database.
        UseGlobalDialect([](SchemaCatalogue &c) { c = FullCatalogue(); });
        SeedDemoPlant(Db());
    }
    ScriptedPrompter prompter;
};

TEST_P(DemoEtiqueta, PrintsAPieceLineOfTheDemoPlantToTheDemoFolder)
{
    ASSERT_TRUE(WriteDemoEtiquetas(Folder()));
    const qint64 peca = Db().Scalar(QStringLiteral("SELECT MIN(IdWPecaLin) FROM WorkPecaLinha")).toLongLong();
    ASSERT_GT(peca, 0);
    Cls2004ListaParSql p;
    // Parameter slot 1 takes the piece-line id, passed as a double.
    p.InserirParametro(1, double(peca));
    cls2004ListaDOS lista;
    ASSERT_TRUE(lista.LoadFicheiro(DemoModeloEtiqueta())) << lista.MsgErro().toStdString();
    // The demo label is a direct listing, so it prints with the given parameters and asks no
    // questions.
    EXPECT_TRUE(lista.Directa());
    lista.setParametros(&p);
    lista.ImpressaoDirectaListagem(Db());
    EXPECT_TRUE(lista.Impresso());
    QFile f(QDir(Folder()).filePath(QStringLiteral("etiquetas.prn")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saida = f.readAll();
    EXPECT_TRUE(saida.startsWith(QByteArray("\x1B@\x1BW\x01")));
    // The label word is matched as single-byte text, followed by the id padded with blanks to
    // eight columns.
    EXPECT_TRUE(saida.contains(QByteArray(QByteArray("Pe\xE7"
                                                     "a ") +
                                          QByteArray::number(peca).leftJustified(8, ' '))))
        << saida.toStdString();
    EXPECT_TRUE(saida.endsWith("\x0C\r\n"));
    // Nothing may be recorded by the prompter; on failure the messages are joined into the report.
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(QLatin1Char('|')).toStdString();
}

VORTA_INSTANTIATE_ENGINES(DemoEtiqueta);

} // namespace
