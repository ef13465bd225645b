/*
 * Saves pictures of the main window and of five message boxes into the folder named by
 * VORTA_SCREENSHOT_DIR; the only check is that each save succeeds. The main window is given a
 * company, a title and a working date and made to fill 1024 x 768 before it is grabbed. Each
 * message box is then opened over it with one flag value and text, grabbed once exposed and closed
 * before the next one.
 */
#include "QtPrinters.h"
#include "base/Cls2004DadosEmpresa.h"
#include "terminal/ui/frmMsgBox.h"
#include "touch/ui/frmMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Saves pictures of the frame's windows into $VORTA_SCREENSHOT_DIR, for a person to look at;
// skipped when the variable is unset.
class Screenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qEnvironmentVariable("VORTA_SCREENSHOT_DIR");
        if (folder.isEmpty())
            GTEST_SKIP() << "VORTA_SCREENSHOT_DIR not set";
        // The main window's settings go to a file in a temporary folder that is removed with the
        // fixture. TearDown clears the path so that other tests do not use it.
        frmMain::SetSettingsFile(settings.filePath(QStringLiteral("s.ini")));
    }
    void TearDown() override { frmMain::SetSettingsFile(QString()); }

    QString folder;
    QTemporaryDir settings;
};

TEST_F(Screenshots, MainWindowAndMessageBoxes)
{
    DadosEmpresa().setAppEmpresa(QStringLiteral("Metalúrgica do Vale, S.A."));
    DadosEmpresa().setAppTitulo(QStringLiteral("VORTA - TERMINAL DE PRODUÇÃO"));
    frmMain main;
    main.Activa();
    main.MostraDataTrabalho(QDate(2024, 5, 17));
    main.show();
    // The screen area is set after show, and the grab waits until the window is exposed.
    main.OcupaEcra(QRect(0, 0, 1024, 768));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    EXPECT_TRUE(main.grab().save(QDir(folder).filePath(QStringLiteral("frmMain.png"))));

    struct Shot
    {
        const char *file;
        int flags;
        const char *text;
    };
    const Shot shots[] = {
        {"frmMsgBoxFechar.png", 64, "Registo gravado com sucesso."},
        {"frmMsgBoxSimNao.png", 36, "Deseja concluir a encomenda 2024/0153\nno posto CORTE?"},
        {"frmMsgBoxSimNaoCancelar.png", 35, "Existem alterações não gravadas.\nGravar antes de sair?"},
        {"frmMsgBoxGrave.png", 16, "FOI PERDIDA A LIGAÇÃO COM O SERVIDOR/REDE"},
        {"frmMsgBoxExclamacao.png", 48, "Quantidade superior à encomendada."},
    };
    for (const Shot &s : shots) {
        frmMsgBox box(&main);
        box.myButton = s.flags;
        box.MyMsg = QString::fromUtf8(s.text);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_TRUE(box.grab().save(QDir(folder).filePath(QString::fromLatin1(s.file))));
        // Each box is closed before the next one opens over the main window.
        box.close();
    }
}

} // namespace
