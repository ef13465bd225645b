// The list and work screens' one load rule: when the connection is opened again, when the
// operator is asked, and how the load ends.

#include "ScriptedPrompter.h"

#include "platform/db/DbError.h"
#include "screens/orders/ui/CarregaComReligacao.h"

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <stdexcept>

namespace {

// What one try of the load throws. Perdida marks the connection closed and throws a DbError with
// SQLSTATE 08006; Outra throws one with 42703 and leaves the connection open.
enum class Falha { Perdida, Outra };

struct Caso
{
    const char *nome;
    // False leaves the Religacao empty, so the load runs with no reopening.
    bool comReligacao = true;
    bool aberta = true;
    std::deque<Falha> falhas; // what each try of the load meets, in order; then it loads
    std::deque<bool> religar; // each reopening's outcome, in order; then it works
    std::deque<bool> respostas; // the error box's answers (true: TERMINAR)
    FimCarga fim;
    int cargas; // tries of the load
    // Expected calls of religar, counted whether or not they succeed.
    int religacoes;
    // Expected number of error boxes shown.
    int caixas;
    bool antesDeCadaTentativa = false; // the order and group lists' rule
};

// Lets gtest print a case by its name when it reports a parameter.
std::ostream &operator<<(std::ostream &os, const Caso &c)
{
    return os << c.nome;
}

class RegraCarga : public ::testing::TestWithParam<Caso>
{
};

TEST_P(RegraCarga, ReopensAsksAndEndsByTheOneRule)
{
    // A copy, since the test pops the case's scripted deques as it uses them.
    Caso c = GetParam();
    ScriptedPrompter prompter;
    prompter.errorBoxAnswers = c.respostas;
    int cargas = 0;
    int religacoes = 0;
    bool aberta = c.aberta;
    Religacao religacao;
    if (c.comReligacao) {
        religacao.antesDeCadaTentativa = c.antesDeCadaTentativa;
        religacao.aberta = [&] { return aberta; };
        religacao.religar = [&] {
            ++religacoes;
            // An empty script means the reopening works; each scripted outcome is used once.
            aberta = c.religar.empty() || c.religar.front();
            if (!c.religar.empty())
                c.religar.pop_front();
            return aberta;
        };
    }
    const FimCarga fim = CarregaComReligacao(
        QStringLiteral("FALHA AO CARREGAR LISTA"),
        [&] {
            ++cargas;
            if (c.falhas.empty())
                return;
            const Falha f = c.falhas.front();
            c.falhas.pop_front();
            if (f == Falha::Perdida) {
                // The connection is marked closed before the throw, so the rule sees a loss and
                // not just an error.
                aberta = false;
                throw DbError(QStringLiteral("server closed the connection unexpectedly"), QStringLiteral("08006"));
            }
            throw DbError(QStringLiteral("no such column: X"), QStringLiteral("42703"));
        },
        religacao);
    EXPECT_EQ(fim, c.fim);
    EXPECT_EQ(cargas, c.cargas);
    EXPECT_EQ(religacoes, c.religacoes);
    // ASSERT stops the test here when the count differs, and lists the messages that were shown.
    ASSERT_EQ(prompter.Count(QStringLiteral("ErrorBox")), c.caixas) << prompter.Messages().join(u'|').toStdString();
    for (const ScriptedPrompter::Asked &a : prompter.asked)
        EXPECT_EQ(a.message, QStringLiteral("FALHA AO CARREGAR LISTA"));
}

// In a_second_loss_at_once_is_asked, the first loss is reopened and tried again without a box. The
// second loss is reopened and asked, and the answer false (not TERMINAR) brings a third try, which
// loads: 3 tries, 2 reopenings, 1 box.
const Caso Casos[] = {
    {"loads", true, true, {}, {}, {}, FimCarga::Carregada, 1, 0, 0},
    {"a_closed_connection_is_opened_first", true, false, {}, {}, {}, FimCarga::Carregada, 1, 1, 0},
    {"a_closed_connection_with_the_server_away_abandons", true, false, {}, {false}, {}, FimCarga::Abandonada, 0, 1, 0},
    {"a_loss_is_reopened_and_tried_again_without_a_word", true, true, {Falha::Perdida}, {}, {}, FimCarga::Carregada, 2, 1,
     0},
    {"a_second_loss_at_once_is_asked", true, true, {Falha::Perdida, Falha::Perdida}, {}, {false}, FimCarga::Carregada, 3,
     2, 1},
    {"a_loss_with_the_server_away_abandons", true, true, {Falha::Perdida}, {false}, {}, FimCarga::Abandonada, 1, 1, 0},
    {"another_failure_is_asked_until_terminar", true, true, {Falha::Outra, Falha::Outra}, {}, {false, true},
     FimCarga::Terminada, 2, 0, 2},
    {"without_reopening_a_loss_is_asked_like_any_failure", false, true, {Falha::Perdida}, {}, {false},
     FimCarga::Carregada, 2, 0, 1},
    {"the_order_lists_reopen_before_every_try_asked", true, true, {Falha::Outra, Falha::Outra}, {}, {false, false},
     FimCarga::Carregada, 3, 2, 2, true},
    {"the_order_lists_abandon_when_the_reopening_before_a_try_fails", true, true, {Falha::Outra}, {false}, {false},
     FimCarga::Abandonada, 1, 1, 1, true},
};

INSTANTIATE_TEST_SUITE_P(Casos, RegraCarga, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<Caso> &p) { return std::string(p.param.nome); });

// A failure that is no database error (a view's filter that cannot be built) is asked too.
TEST(RegraCarga, AnyFailureIsAskedWithItsDescription)
{
    ScriptedPrompter prompter;
    prompter.errorBoxAnswers = {true};
    const FimCarga fim = CarregaComReligacao(
        QStringLiteral("FALHA AO CARREGAR LISTA"), [] { throw std::runtime_error("filtro inválido"); }, {});
    EXPECT_EQ(fim, FimCarga::Terminada);
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0].detail, QStringLiteral("filtro inválido"));
}

} // namespace
