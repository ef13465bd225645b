/*
 * Builds a filter panel over a FiltroListagem parsed from a bracketed SQL script and checks it end
 * to end. The tests cover the widget and default each prompt gets, the date and number taps
 * answered through the scripted prompter, and edits flowing back so that ConstruirSQLFinal writes
 * them into the SQL. They also cover the focus order across prompts and an appended control, and
 * the empty-script message and DisporPrompt geometry.
 */
#include "ScriptedPrompter.h"
#include "listings/FiltroListagem.h"
#include "listings/ui/PainelFiltro.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

ContextoListagem contexto()
{
    ContextoListagem c;
    c.Hoje = QDate(2026, 5, 4);
    return c;
}

RegionalSettings ponto()
{
    return RegionalSettings {};
}

// Five prompts, numbered 1 to 5 in order of appearance, each holding a type letter, a column, an
// operator, a label and a default in braces. The list default pairs text with value, so index 1
// later yields E = 2; the X prompt gets only a label.
const QString Script = QStringLiteral("SELECT * FROM T WHERE [!D!Dt:>=:Desde{2024-01-02}] AND [!T!Nome:=:Nome{A}] "
                                      "AND [!N!Q:>:Qtd{3}] AND [!L!E:=:Estado{Aberta;1;Fechada;2}] AND [!X!Y:=:Só{}]");

TEST(PainelFiltro, ShowsTheDefaultsAndTheOperatorsAnswersBuildTheSQL)
{
    ScriptedPrompter prompter;
    FiltroListagem f(contexto(), nullptr, ponto());
    f.CriarCamposFiltro(Script);
    PainelFiltro painel(f);
    painel.resize(800, 400);
    painel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&painel));

    auto *data = qobject_cast<QDateEdit *>(painel.ControloPrompt(1));
    auto *nome = qobject_cast<QLineEdit *>(painel.ControloPrompt(2));
    auto *qtd = qobject_cast<QLineEdit *>(painel.ControloPrompt(3));
    auto *estado = qobject_cast<QComboBox *>(painel.ControloPrompt(4));
    ASSERT_TRUE(data && nome && qtd && estado);
    EXPECT_EQ(painel.ControloPrompt(5), nullptr);
    EXPECT_EQ(painel.EtiquetaPrompt(5)->text(), QStringLiteral("Só: "));
    EXPECT_EQ(data->date(), QDate(2024, 1, 2));
    EXPECT_EQ(nome->text(), QStringLiteral("A"));
    EXPECT_EQ(estado->currentText(), QStringLiteral("Aberta"));

    // A date and a number are asked through the prompter when tapped.
    prompter.dateAnswers.push_back({true, QDate(2024, 3, 1)});
    // The answer is queued before the tap because the click is what asks the prompter.
    QTest::mouseClick(data, Qt::LeftButton);
    NumberAnswer n;
    n.Valido = true;
    n.ValorOUT = Currency(7.5);
    prompter.numberAnswers.push_back(n);
    QTest::mouseClick(qtd, Qt::LeftButton);
    EXPECT_EQ(prompter.Count(QStringLiteral("AskMonthDate")), 1);
    EXPECT_EQ(prompter.Count(QStringLiteral("AskNumber")), 1);
    EXPECT_EQ(qtd->text(), QStringLiteral("7.5"));

    nome->setFocus();
    // Selecting all first makes the typed text replace the default "A".
    nome->selectAll();
    QTest::keyClicks(nome, QStringLiteral("O'Neil"));
    estado->setCurrentIndex(1);

    QString s = f.Script(), resumo;
    // The apostrophe comes out as an acute accent, keeping the quoted literal closed; the date is
    // the prompter's answer, 7.5 goes unquoted and the list gives its value, not its text.
    EXPECT_EQ(
        f.ConstruirSQLFinal(s, resumo),
        QStringLiteral("SELECT * FROM T WHERE Dt >= '2024-03-01' AND Nome = 'O´Neil' AND Q > 7.5 AND E = 2 AND Y = "));
}

TEST(PainelFiltro, TheFocusMovesThroughThePromptsAndTheOwnersControlsAndWraps)
{
    FiltroListagem f(contexto(), nullptr, ponto());
    f.CriarCamposFiltro(Script);
    PainelFiltro painel(f);
    QLineEdit extra(&painel);
    painel.AcrescentarFoco(&extra);
    painel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&painel));
    // Entries 1 to 5 are the prompts and 6 is the appended line edit; 0 means none has focus.
    // Entry 5 has no control and is passed over, as from 6 back to 4 below.
    ASSERT_EQ(painel.TamanhoFoco(), 6);
    EXPECT_EQ(painel.PosicaoFoco(), 0);
    painel.FocoAnterior(); // from nowhere to the last entry
    EXPECT_EQ(painel.PosicaoFoco(), 6);
    painel.FocoSeguinte();
    EXPECT_EQ(painel.PosicaoFoco(), 1);
    painel.FocoAnterior(); // back over the label-only prompt 5
    EXPECT_EQ(painel.PosicaoFoco(), 6);
    painel.FocoAnterior();
    EXPECT_EQ(painel.PosicaoFoco(), 4);

    // Down on the focused list moves its choice.
    painel.EnviarTecla(Qt::Key_Down);
    // The key changes the filter's own selection, not just the combo box.
    EXPECT_EQ(f.Prompt(4).selecionado, 1);
}

TEST(PainelFiltro, WithoutPromptsSaysSoAndEveryInputIsAFingerHigh)
{
    FiltroListagem vazio(contexto(), nullptr, ponto());
    vazio.CriarCamposFiltro(QStringLiteral("SELECT 1"));
    PainelFiltro p(vazio);
    EXPECT_FALSE(p.findChildren<QLabel *>().isEmpty());
    EXPECT_EQ(p.findChildren<QLabel *>().constFirst()->text(), QStringLiteral("LISTAGEM SEM PARÂMETROS"));

    for (qint16 n = 1; n <= 20; ++n) {
        const PosicaoPrompt pos = DisporPrompt(n, 2000);
        EXPECT_GE(Twips::ToPixels(pos.controlo.size()).height(), int(34 * Twips::Scale()));
        EXPECT_GE(pos.controlo.width(), 1500);
    }
    // Prompt 1 opens the left column at 150 twips and prompt 2 the right one at 4770 on the same
    // row; prompt 3 starts below them.
    EXPECT_EQ(DisporPrompt(1, 100).etiqueta.left(), 150);
    EXPECT_EQ(DisporPrompt(2, 100).etiqueta.left(), 4770);
    EXPECT_EQ(DisporPrompt(2, 100).etiqueta.top(), DisporPrompt(1, 100).etiqueta.top());
    EXPECT_GT(DisporPrompt(3, 100).etiqueta.top(), DisporPrompt(2, 100).etiqueta.bottom());
}

} // namespace
