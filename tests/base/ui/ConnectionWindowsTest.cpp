/*
 * Tests the database-connection windows and the printer-name check. frm2004Erro is checked for
 * masking the password in the connection text it shows, for its fixed captions, for its single
 * default OK button and for its version caption format. frm07Conn is checked for a progress bar
 * that steps by tens and wraps, for running the connection test on its cls07Connection and closing
 * by itself whatever the outcome, and for ignoring Escape and reject. The ProgressWindow fixture
 * builds a real SQLite file for each test so that a reachable connection exists. ImpressoraValida
 * is checked against a table of cases, and for raising error 482 when there is no printer to fall
 * back on.
 */
#include "QtPrinters.h"
#include "TestPace.h"

#include "base/cls07Connection.h"
#include "base/ui/ImpressoraValida.h"
#include "base/ui/frm07Conn.h"
#include "base/ui/frm2004Erro.h"
#include "platform/db/Connection.h"
#include "platform/system/RuntimeError.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Saves a window's picture when VORTA_SCREENSHOTS names a folder.
void Capture(QWidget &w, const char *name)
{
    // The file is named after the given label plus .png, so each window overwrites its own earlier
    // picture in that folder.
    const QString folder = qEnvironmentVariable("VORTA_SCREENSHOTS");
    if (!folder.isEmpty())
        w.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

QString SecretString()
{
    return QStringLiteral("Driver=PostgreSQL;Server=erp.plant.local;Port=5432;Database=Producao;UID=vorta;PWD=hunter2");
}

TEST(frm2004Erro, ShowsTheStringWithoutThePassword)
{
    // The password key is tried at the end, at the start, and as a lower-case password key in an
    // OLE DB text; every label is scanned, so the password must be absent from the whole window
    // and not only from lblOBDC.
    for (const QString &text : {SecretString(), QStringLiteral("PWD=hunter2;DSN=erp"),
                                QStringLiteral("Provider=SQLOLEDB;Data Source=s;password=hunter2")}) {
        frm2004Erro w;
        w.setLigacao(text);
        EXPECT_TRUE(w.lblOBDC().startsWith(QStringLiteral("DSN(ODBC)=")));
        for (const QLabel *label : w.findChildren<QLabel *>())
            EXPECT_FALSE(label->text().contains(QStringLiteral("hunter2"))) << text.toStdString();
    }
    frm2004Erro w;
    w.setLigacao(SecretString());
    // Only the value after the password key becomes four stars; the rest of the text keeps its
    // order and separators behind the fixed prefix.
    EXPECT_EQ(w.lblOBDC(),
              QStringLiteral("DSN(ODBC)=Driver=PostgreSQL;Server=erp.plant.local;Port=5432;Database=Producao;"
                             "UID=vorta;PWD=****"));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    Capture(w, "frm2004Erro");
}

TEST(frm2004Erro, HasItsCaptionTextsAndOneOkButton)
{
    frm2004Erro w;
    // The doubled space in the captions is compared exactly, so changing the form's text breaks
    // these checks.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Comunicação com a  Base de Dados"));
    QStringList texts;
    for (const QLabel *label : w.findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(
        QStringLiteral("Canal de comunicação com a  Base de Dados não foi encontrada ou está em uso exclusivo.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Contacte os nossos serviços técnicos ou o revendedor desta Licença.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("MAROVELL")));
    EXPECT_TRUE(w.lblTitle().contains(QStringLiteral(" - Versão ")));
    const auto buttons = w.findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(buttons.first()->isDefault());

    // OK and Escape both close it.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    // The same object is shown again, so Escape is checked apart from the OK click.
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST(frm2004Erro, TitleVersionGivesTheRevisionTwoDigits)
{
    // The revision is zero-padded to two digits, so 5 becomes 05, while 123 keeps all three digits
    // and the first two numbers are never padded.
    EXPECT_EQ(frm2004Erro::TituloVersao(QStringLiteral("Vorta"), 1, 2, 5), QStringLiteral("Vorta - Versão 1.2.05"));
    EXPECT_EQ(frm2004Erro::TituloVersao(QStringLiteral("Vorta"), 3, 12, 123),
              QStringLiteral("Vorta - Versão 3.12.123"));
    EXPECT_EQ(frm2004Erro::TituloVersao(QStringLiteral("Vorta"), 0, 0, 0), QStringLiteral("Vorta - Versão 0.0.00"));
}

TEST(frm07Conn, ProgressRunsInTensAndWraps)
{
    // Each call adds 10: 0 gives 10, 80 gives 90, and 90 wraps to 0 instead of reaching 100.
    EXPECT_EQ(frm07Conn::ProximaPosicao(0), 10);
    EXPECT_EQ(frm07Conn::ProximaPosicao(80), 90);
    EXPECT_EQ(frm07Conn::ProximaPosicao(90), 0);
}

class ProgressWindow : public ::testing::Test
{
protected:
    // Opening with Create::IfMissing writes plant.db into the fixture's temporary folder, so
    // m_good names a database that exists; the folder and the file go away with the fixture.
    void SetUp() override
    {
        // A reachable database: a SQLite file made for the test.
        m_good = QStringLiteral("Driver=SQLite3;Database=") + m_dir.filePath(QStringLiteral("plant.db"));
        Connection make(m_good, 5, Connection::Create::IfMissing);
        make.Open();
    }
    QTemporaryDir m_dir;
    QString m_good;
};

TEST_F(ProgressWindow, EndsWhenTheTestEnds)
{
    // Both outcomes must end the dialog as Accepted: a failed connection shows only in
    // conn.Activa(), never as a rejected dialog.
    for (const bool reachable : {true, false}) {
        cls07Connection conn;
        conn.setConnString(
            reachable
                ? m_good
                : m_dir.filePath(QStringLiteral("missing.db")).prepend(QStringLiteral("Driver=SQLite3;Database=")));
        frm07Conn w;
        w.Conn = &conn;
        // A 20 ms interval keeps the run short, and exec() returns only once the window has closed
        // itself.
        w.setIntervalo(20);
        EXPECT_EQ(w.exec(), QDialog::Accepted);
        EXPECT_TRUE(w.Iniciado());
        // The bar stood at 10 when the test ran.
        EXPECT_EQ(w.Posicao(), 10);
        EXPECT_EQ(conn.Activa(), reachable);
    }
}

TEST_F(ProgressWindow, TheOperatorCannotCloseIt)
{
    cls07Connection conn;
    conn.setConnString(m_good);
    frm07Conn w;
    w.Conn = &conn;
    // 300 ms leaves time to try Escape and reject before the first tick starts the connection
    // test, which the false Iniciado() confirms.
    w.setIntervalo(300);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    Capture(w, "frm07Conn");
    QTest::keyClick(&w, Qt::Key_Escape);
    w.reject();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.Iniciado());
    // After both attempts to close it have been ignored, the window must still close on its own
    // within the paced limit, having connected.
    EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.isVisible(); }, PacedMs(5000)));
    EXPECT_TRUE(conn.Activa());
}

TEST_F(ProgressWindow, ShowConnectUsesTheInstalledWindow)
{
    // Instala registers frm07Conn as the window that ShowConnect uses; the setter is static and so
    // shared, which is why an empty shower is set at the end to keep later tests unaffected.
    frm07Conn::Instala();
    cls07Connection conn;
    EXPECT_TRUE(conn.ShowConnect(m_good));
    EXPECT_EQ(conn.MsgErro(), QStringLiteral("LIGAÇÃO ESTABELECIDA C/ SUCESSO"));
    cls07Connection::SetProgressShower({});
}

struct PrinterCase
{
    // name becomes the test's suffix through the lambda at instantiation, while asked and expected
    // are read as UTF-8.
    const char *name;
    const char *asked;
    const char *expected;
};

class ImpressoraValidaCases : public ::testing::TestWithParam<PrinterCase>
{
};

TEST_P(ImpressoraValidaCases, KeepsAnInstalledNameElseTheDefault)
{
    const QStringList installed = {QStringLiteral("Etiquetas"), QStringLiteral("HP_Armazem")};
    EXPECT_EQ(ImpressoraValida(QString::fromUtf8(GetParam().asked), installed, QStringLiteral("HP_Armazem")),
              QString::fromUtf8(GetParam().expected));
}

// Matching is case-sensitive: "etiquetas" is not taken as the installed "Etiquetas" and falls back
// to the default, as unknown and empty names do.
INSTANTIATE_TEST_SUITE_P(Cases, ImpressoraValidaCases,
                         ::testing::Values(PrinterCase {"installed", "Etiquetas", "Etiquetas"},
                                           PrinterCase {"case_differs", "etiquetas", "HP_Armazem"},
                                           PrinterCase {"not_installed", "Antiga", "HP_Armazem"},
                                           PrinterCase {"empty", "", "HP_Armazem"}),
                         [](const auto &p) { return std::string(p.param.name); });

TEST(ImpressoraValida, NoPrinterToFallBackOnIsAnError)
{
    EXPECT_EQ(ImpressoraValida(QStringLiteral("Etiquetas"), {QStringLiteral("Etiquetas")}, QString()),
              QStringLiteral("Etiquetas"));
    // With no installed match and an empty default, the call throws RuntimeError number 482
    // instead of returning an empty name; ADD_FAILURE marks the case where it returned.
    try {
        ImpressoraValida(QStringLiteral("Antiga"), {}, QString());
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.Number(), 482);
    }
}

} // namespace
