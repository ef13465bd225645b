/*
 * Tests three record classes. clsDatas holds dates that follow a reference date unless set on
 * their own, and times that follow the clock unless set. cls2004Tempo turns dates plus "HH:MM"
 * strings into whole hours, minutes and a decimal Tempo, with a message for each refusal.
 * Cls2004AnoTarvo derives currency names, formats, decimal places and rights from Moeda, Estado
 * and the user, and can keep and restore its values. FixedClock pins Clock for the tests that read
 * the current time and restores the default source afterwards.
 */
#include "QtPrinters.h"

#include "base/Cls2004AnoTarvo.h"
#include "base/clsDatas.h"
#include "base/cls2004Tempo.h"
#include "platform/system/Clock.h"

#include <gtest/gtest.h>

namespace {

class FixedClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Pinned at 09:04:59: the seconds are dropped in the fallback times, which read "09:04".
        Clock::SetSource([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 4, 59)); });
    }
    void TearDown() override { Clock::SetSource({}); }
};

// ---- clsDatas ------------------------------------------------------------------------------

TEST_F(FixedClock, DatesFallBackToTheReferenceUntilSetOnTheirOwn)
{
    clsDatas d;
    // Before any reference is set, the date reads as 1899-12-30.
    EXPECT_EQ(d.Emissao(), QDate(1899, 12, 30));
    d.setReferencia(QDate(2024, 3, 1));
    EXPECT_EQ(d.Emissao(), QDate(2024, 3, 1));
    EXPECT_EQ(d.Carga(), QDate(2024, 3, 1));
    EXPECT_EQ(d.Descarga(), QDate(2024, 3, 1));

    // Setting one date on its own raises its flag and changes only that date.
    d.setCarga(QDate(2024, 3, 3));
    EXPECT_TRUE(d.CargaFixa());
    EXPECT_EQ(d.Carga(), QDate(2024, 3, 3));
    EXPECT_EQ(d.Emissao(), QDate(2024, 3, 1));
    EXPECT_EQ(d.Descarga(), QDate(2024, 3, 1));

    // A new reference replaces the date set on its own; the flag stays.
    d.setReferencia(QDate(2024, 3, 5));
    EXPECT_EQ(d.Carga(), QDate(2024, 3, 5));
    EXPECT_EQ(d.Emissao(), QDate(2024, 3, 5));
    EXPECT_EQ(d.Descarga(), QDate(2024, 3, 5));
    EXPECT_TRUE(d.CargaFixa());

    // Clearing the flag goes back to the reference.
    d.setCarga(QDate(2024, 4, 1));
    // Clearing the flag makes Carga read the reference again, even though 2024-04-01 was set just
    // before.
    d.setCargaFixa(false);
    EXPECT_EQ(d.Carga(), QDate(2024, 3, 5));
}

TEST_F(FixedClock, TimesFallBackToTheClockUntilSet)
{
    clsDatas d;
    // No time has been set, so the unload time reads from the pinned clock.
    EXPECT_EQ(d.HoraDescarga(), QStringLiteral("09:04"));
    EXPECT_EQ(d.DescargaHoras(), 9.0f);
    EXPECT_EQ(d.DescargaMinutos(), 4.0f);

    d.setHoraCarga(QStringLiteral("07:30"));
    EXPECT_TRUE(d.HoraCargaFixa());
    EXPECT_EQ(d.HoraCarga(), QStringLiteral("07:30"));
    EXPECT_EQ(d.CargaHoras(), 7.0f);
    EXPECT_EQ(d.CargaMinutos(), 30.0f);

    // Stored without any test of its form; what is not a digit reads as 0.
    d.setHoraDescarga(QStringLiteral("ab:cd"));
    EXPECT_EQ(d.HoraDescarga(), QStringLiteral("ab:cd"));
    EXPECT_EQ(d.DescargaHoras(), 0.0f);
    EXPECT_EQ(d.DescargaMinutos(), 0.0f);
    // The short form "7:5" gives 7 hours and 0 minutes.
    d.setHoraDescarga(QStringLiteral("7:5"));
    EXPECT_EQ(d.DescargaHoras(), 7.0f);
    EXPECT_EQ(d.DescargaMinutos(), 0.0f);
}

// ---- cls2004Tempo ----------------------------------------------------------------------------

struct SpanCase
{
    const char *name;
    QDate start, end;
    const char *startTime, *endTime;
    bool ok;
    int hours, minutes;
    double tempo;
    const char *message;
};

class Calcula : public ::testing::TestWithParam<SpanCase>
{
};

TEST_P(Calcula, ElapsedTime)
{
    const SpanCase &c = GetParam();
    cls2004Tempo t;
    // Both dates are taken at midnight, and the times come as "HH:MM" text. Example: 22:30 on the
    // 9th to 06:15 on the 10th is 7 h 45 min, and Tempo is 7.75. 08:00 to 17:20 gives 9 h 20 min,
    // and Tempo matches Currency(9.33).
    EXPECT_EQ(t.Calcula(QDateTime(c.start, QTime(0, 0)), QDateTime(c.end, QTime(0, 0)),
                        QString::fromLatin1(c.startTime), QString::fromLatin1(c.endTime)),
              c.ok);
    EXPECT_EQ(t.Horas(), c.hours);
    EXPECT_EQ(t.Minutos(), c.minutes);
    EXPECT_EQ(t.Tempo(), Currency(c.tempo));
    EXPECT_EQ(t.Mensagem(), QString::fromUtf8(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Calcula,
    ::testing::Values(SpanCase {"overnight", {2012, 7, 9}, {2012, 7, 10}, "22:30", "06:15", true, 7, 45, 7.75, ""},
                      SpanCase {"same day", {2012, 7, 9}, {2012, 7, 9}, "08:00", "17:20", true, 9, 20, 9.33, ""},
                      SpanCase {"two days", {2012, 7, 9}, {2012, 7, 11}, "08:00", "08:00", true, 48, 0, 48, ""},
                      SpanCase {
                          "across summer time", {2024, 3, 30}, {2024, 4, 1}, "12:00", "12:00", true, 48, 0, 48, ""},
                      SpanCase {"end before start on one day",
                                {2012, 7, 9},
                                {2012, 7, 9},
                                "22:00",
                                "06:00",
                                false,
                                -16,
                                0,
                                -16,
                                "Horário indicado é inválido."},
                      SpanCase {"start date after end date",
                                {2012, 7, 10},
                                {2012, 7, 9},
                                "08:00",
                                "09:00",
                                false,
                                0,
                                0,
                                0,
                                "Data Inicial superior à data final."}),
    [](const auto &p) {
        // gtest accepts only letters, digits and underscores in test names, so spaces become
        // underscores.
        std::string name = p.param.name;
        for (char &ch : name)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST_F(FixedClock, CalculaHoraChecksBothTimes)
{
    const struct
    {
        const char *start, *end, *message;
    } refusals[] = {
        {"22:00", "06:00", "Horário indicado é inválido."},     {"7:30", "08:00", "Hora Inicial com tamanho inválido"},
        {"07:30", "24:00", "Hora Final com valor inválido"},    {"07.30", "08:00", "Hora Inicial com formato inválido"},
        {"07:30", "08:60", "Hora Final com Minutos inválidos"},
    };
    // Each refusal gets a fresh object, so every message comes only from its own pair of times.
    for (const auto &r : refusals) {
        cls2004Tempo t;
        EXPECT_FALSE(t.CalculaHora(QString::fromLatin1(r.start), QString::fromLatin1(r.end)))
            << r.start << " " << r.end;
        EXPECT_EQ(t.Mensagem(), QString::fromUtf8(r.message));
    }
    cls2004Tempo t;
    // A start of "ab:cd" is accepted and reads as 0:00, so 01:30 gives Tempo 1.5. DataIni takes
    // the pinned date at midnight.
    EXPECT_TRUE(t.CalculaHora(QStringLiteral("ab:cd"), QStringLiteral("01:30")));
    EXPECT_EQ(t.Tempo(), Currency(1.5));
    EXPECT_EQ(t.DataIni(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
}

TEST(ConverteDecimal, RoundsMinutesHalfToEven)
{
    const struct
    {
        double hours;
        int h, m;
    } cases[] = {{7.75, 7, 45}, {0.175, 0, 10}, {0.125, 0, 8}, {1.9999, 2, 0}, {0, 0, 0}, {25.5, 25, 30}};
    // Examples: 0.175 h is 10.5 min, a tie that goes to 10; 0.125 h is 7.5 min and goes to 8;
    // 1.9999 h is 119.994 min, which rounds to 120 and carries to 2:00.
    for (const auto &c : cases) {
        cls2004Tempo t;
        t.setTempo(Currency(3.0));
        t.ConverteDecimal(Currency(c.hours));
        EXPECT_EQ(t.Horas(), c.h) << c.hours;
        EXPECT_EQ(t.Minutos(), c.m) << c.hours;
        // ConverteDecimal sets only hours and minutes; the Tempo set before stays 3.
        EXPECT_EQ(t.Tempo(), Currency(3.0));
    }
}

// ---- Cls2004AnoTarvo -------------------------------------------------------------------------

TEST(AnoTarvo, AFreshRecordIsAnEmptyEscudoYear)
{
    Cls2004AnoTarvo a;
    // A fresh record is named Escudos, yet neither currency flag is set until Moeda is assigned.
    // AnoTarvo() returns a record with the same default name.
    EXPECT_EQ(a.Ano(), QString());
    EXPECT_EQ(a.NomeMoeda(), QStringLiteral("Escudos"));
    EXPECT_FALSE(a.Euros());
    EXPECT_FALSE(a.ESCUDOS());
    EXPECT_FALSE(a.Movimenta());
    EXPECT_EQ(AnoTarvo().NomeMoeda(), QStringLiteral("Escudos"));
}

TEST(AnoTarvo, CurrencyFollowsMoeda)
{
    Cls2004AnoTarvo a;
    // Moeda 5 is out of range and is stored as 0, which means Escudos.
    a.setMoeda(5);
    EXPECT_EQ(a.Moeda(), 0);
    EXPECT_EQ(a.NomeMoeda(), QStringLiteral("Escudos"));
    EXPECT_EQ(a.UnidadeMoeda(), QStringLiteral("PTE"));
    EXPECT_TRUE(a.ESCUDOS());
    a.setMoeda(1);
    EXPECT_EQ(a.NomeMoeda(), QStringLiteral("Euros"));
    EXPECT_EQ(a.UnidadeMoeda(), QStringLiteral("EUR"));
    EXPECT_TRUE(a.Euros());
    EXPECT_FALSE(a.ESCUDOS());
    // The unit follows Moeda, so setting another unit directly has no effect.
    a.setUnidadeMoeda(QStringLiteral("USD"));
    EXPECT_EQ(a.UnidadeMoeda(), QStringLiteral("EUR"));
}

TEST(AnoTarvo, FormatSettingsGiveFormatAndDecimalPlaces)
{
    Cls2004AnoTarvo a;
    a.setMoeda(1);
    // A blank or empty currency format falls back by currency: Euros get "#,##0.00" with 2
    // decimals, and Escudos get "#,##0.0" with 0 decimals.
    a.setFormatoMoeda(QStringLiteral(" "));
    EXPECT_EQ(a.FormatoMoeda(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(a.CasasDecimais(), 2);
    a.setMoeda(0);
    a.setFormatoMoeda(QString());
    EXPECT_EQ(a.FormatoMoeda(), QStringLiteral("#,##0.0"));
    EXPECT_EQ(a.CasasDecimais(), 0);

    a.setFormatoValores(QStringLiteral("#,##0.0000"));
    EXPECT_EQ(a.FormatoValores(), QStringLiteral("#,##0.0000"));
    EXPECT_EQ(a.ValoresDecimais(), 4);
    // A ":n" suffix sets the decimals and is dropped from the format. Otherwise the decimals are
    // counted after the point, and an empty format falls back to "#,##0.000" with 3.
    a.setFormatoValores(QStringLiteral("#,##0:1"));
    EXPECT_EQ(a.FormatoValores(), QStringLiteral("#,##0"));
    EXPECT_EQ(a.ValoresDecimais(), 1);
    a.setFormatoValores(QString());
    EXPECT_EQ(a.FormatoValores(), QStringLiteral("#,##0.000"));
    EXPECT_EQ(a.ValoresDecimais(), 3);
    a.setFormatoValores(QStringLiteral("#,##0"));
    EXPECT_EQ(a.ValoresDecimais(), 0);
}

struct RightsCase
{
    qint16 estado;
    bool supervisor;
    bool movimenta;
    bool podeEntrar;
};

class AnoTarvoRights : public ::testing::TestWithParam<RightsCase>
{
};

struct User
{
    bool supervisor;
    bool Supervisor() const { return supervisor; }
};

TEST_P(AnoTarvoRights, StateAndUserGiveTheRights)
{
    const RightsCase &c = GetParam();
    Cls2004AnoTarvo a;
    a.setEstado(c.estado);
    // A local struct with Supervisor() is enough for AjustaUser here.
    a.AjustaUser(User {c.supervisor});
    EXPECT_EQ(a.Movimenta(), c.movimenta);
    EXPECT_EQ(a.PodeEntrar(), c.podeEntrar);
}

// State 0 lets everyone move and enter. In state 1 only a supervisor moves. In state 3 nobody
// moves and only a supervisor enters. States 2 and 9 let no one move, but still let them enter.
INSTANTIATE_TEST_SUITE_P(Table, AnoTarvoRights,
                         ::testing::Values(RightsCase {0, false, true, true}, RightsCase {0, true, true, true},
                                           RightsCase {1, false, false, true}, RightsCase {1, true, true, true},
                                           RightsCase {3, false, false, false}, RightsCase {3, true, false, true},
                                           RightsCase {2, true, false, true}, RightsCase {9, false, false, true}),
                         [](const auto &p) {
                             return "state" + std::to_string(p.param.estado) +
                                 (p.param.supervisor ? "_supervisor" : "_operator");
                         });

TEST(AnoTarvo, ReporValoresBringsBackWhatWasKept)
{
    Cls2004AnoTarvo a;
    a.setAno(QStringLiteral("2024"));
    a.setMoeda(1);
    a.setEstado(1);
    a.setMovimenta(true); // wins over what state 1 derives
    a.setPodeEntrar(true);
    a.setFormatoMoeda(QStringLiteral("#,##0.00"));
    a.setCasasDecimais(3); // wins over what the format derives
    a.setFormatoValores(QStringLiteral("0.0"));
    a.setValoresDecimais(5);
    // The snapshot includes the values set directly, which override what state and format would
    // derive. ReporValores must bring those back rather than derive them again.
    a.GuardaValores();

    a.setAno(QStringLiteral("2025"));
    a.setMoeda(0);
    a.setEstado(4);
    a.setPodeEntrar(false);
    a.setFormatoMoeda(QStringLiteral("0"));
    a.setFormatoValores(QStringLiteral("0"));
    a.ReporValores();

    EXPECT_EQ(a.Ano(), QStringLiteral("2024"));
    EXPECT_EQ(a.Estado(), 1);
    EXPECT_EQ(a.Moeda(), 1);
    EXPECT_TRUE(a.Movimenta());
    EXPECT_TRUE(a.PodeEntrar());
    EXPECT_EQ(a.FormatoMoeda(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(a.CasasDecimais(), 3);
    EXPECT_EQ(a.FormatoValores(), QStringLiteral("0.0"));
    EXPECT_EQ(a.ValoresDecimais(), 5);
}

} // namespace
