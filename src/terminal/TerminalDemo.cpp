#include "TerminalDemo.h"

#include "clsCfgVorta.h"

#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"

#include <QStringList>
#include <QVariant>

namespace {

struct DemoStation
{
    const char *codigo;
    const char *descricao;
    int tipo;
    int final;
    int activo;
};

const DemoStation Stations[] = {
    {"CORTE", "Corte por Peças", 0, 0, 1},
    {"MONT", "Montagem de Posições", 1, 0, 1},
    {"TEMP", "Têmpera", 2, 0, 1},
    {"TEMPP", "Têmpera - Peças", 0, 0, 1},
    {"EXPED", "Expedição", 3, 1, 1},
    {"EMBAL", "Embalagem", 3, 1, 1},
    {"ANTIGO", "Posto Desactivado", 0, 0, 0},
};

qint64 stationId(Connection &db, const QString &codigo)
{
    const QVariant id = db.Scalar(QStringLiteral("SELECT IdWPT FROM WorkPT WHERE CodWPT = ?"), {codigo});
    return id.isValid() ? id.toLongLong() : 0;
}

// A plain colour as the configuration file stores it: red in the low byte.
constexpr qint32 rgb(int red, int green, int blue)
{
    return qint32(red | (green << 8) | (blue << 16));
}

// The work lines' colours a plant sets, so that a line's state shows at a glance on every work
// screen: concluded green, partly done amber, nothing done white, annulled grey; dark text on
// each.
void coresDasLinhas(clsCfgVorta &cfg)
{
    struct Cor
    {
        int slot;
        qint32 fundo, texto;
    };
    const Cor cores[] = {
        {4, rgb(150, 230, 150), rgb(0, 0, 0)}, // "Linha Concluída"
        {5, rgb(255, 220, 120), rgb(0, 0, 0)}, // "Linha Parcialmente Executada"
        {6, rgb(255, 255, 255), rgb(0, 0, 0)}, // "Linha sem nada Realizado"
        {7, rgb(200, 200, 200), rgb(110, 0, 0)}, // "Linha Anulada"
    };
    for (const Cor &c : cores) {
        cfg.setCor(c.slot, c.fundo);
        cfg.setTextoCor(c.slot, c.texto);
    }
}

} // namespace

void SeedDemoStations(Connection &db)
{
    for (const DemoStation &s : Stations) {
        const QString codigo = QString::fromUtf8(s.codigo);
        if (stationId(db, codigo) != 0)
            continue;
        db.InsertReturningId(
            QStringLiteral("INSERT INTO WorkPT (CodWPT, DescWPT, TipoWPT, IdAssWPT, FinalWPT, ActivoWPT) "
                           "VALUES (?, ?, ?, 0, ?, ?)"),
            {codigo, QString::fromUtf8(s.descricao), s.tipo, s.final, s.activo}, QStringLiteral("IdWPT"));
    }
    // The twin pair: each names the other as its associated station.
    const qint64 temp = stationId(db, QStringLiteral("TEMP"));
    const qint64 tempp = stationId(db, QStringLiteral("TEMPP"));
    db.Execute(QStringLiteral("UPDATE WorkPT SET IdAssWPT = ? WHERE IdWPT = ?"), {tempp, temp});
    db.Execute(QStringLiteral("UPDATE WorkPT SET IdAssWPT = ? WHERE IdWPT = ?"), {temp, tempp});
    // CORTE cuts the pieces that MONT assembles by position: its list shows MONT's orders as
    // twin work.
    db.Execute(QStringLiteral("UPDATE WorkPT SET IdAssWPT = ? WHERE IdWPT = ?"),
               {stationId(db, QStringLiteral("MONT")), stationId(db, QStringLiteral("CORTE"))});
}

void SeedDemoStationUsers(Connection &db)
{
    struct Link
    {
        const char *user;
        QStringList stations;
    };
    const Link links[] = {
        {"SUP", {QStringLiteral("CORTE"), QStringLiteral("MONT"), QStringLiteral("TEMP"), QStringLiteral("EXPED")}},
        // The main road: RUI cuts at CORTE, ANA assembles at MONT and packs at EMBAL.
        {"ANA", {QStringLiteral("CORTE"), QStringLiteral("MONT"), QStringLiteral("EMBAL")}},
        {"RUI", {QStringLiteral("TEMP"), QStringLiteral("EXPED"), QStringLiteral("CORTE")}},
    };
    cls2004MotorSQL motor = cls2004MotorSQL::For(db);
    for (const Link &l : links) {
        const QVariant user =
            db.Scalar(QStringLiteral("SELECT IdUsr FROM Users WHERE CodUsr = ?"), {QString::fromLatin1(l.user)});
        if (!user.isValid() || user.isNull())
            continue;
        for (const QString &codigo : l.stations) {
            const qint64 station = stationId(db, codigo);
            if (station == 0)
                continue;
            const QVariant linked = db.Scalar(
                QStringLiteral("SELECT COUNT(*) FROM WorkUserPT WHERE IdWUser = ? AND IdWPT = ?"), {user, station});
            if (linked.toLongLong() > 0)
                continue;
            db.Execute(QStringLiteral("INSERT INTO WorkUserPT (IdWUser, IdWPT, Registo) VALUES (?, ?, ") +
                           motor.ServerNow() + QLatin1Char(')'),
                       {user, station});
        }
    }
}

bool WriteDemoCfgVorta(const QString &folder)
{
    clsCfgVorta cfg;
    // EXPED is served by the shipping terminal alone: worked here as a production station its
    // items would read as shipped with no shipping date.
    cfg.SaveLista({QStringLiteral("CORTE"), QStringLiteral("MONT"), QStringLiteral("TEMP"), QStringLiteral("EMBAL")});
    cfg.setNumeroPosto(1);
    cfg.setEmbalagemPosto(QStringLiteral("EMBAL"));
    cfg.setDiasVisiveis(10);
    cfg.setTempoRefresh(5);
    cfg.setMenuOutros(false);
    // Production and piece groups are listed as rows of their own.
    cfg.setMostraGrupo(true);
    // The piece label of the demo (written by the text listings' demo files).
    cfg.setModeloPecas(QStringLiteral("ETIQPECA"));
    // VER on an order list offers the order map and the demo's product list, which asks its
    // prompts (the listings' demo, number 240100).
    cfg.AddMapaEC(DemoListaProdutos);
    coresDasLinhas(cfg);
    return cfg.EscreverCFgRecolha(folder);
}

bool WriteDemoCfgExpedicao(const QString &folder)
{
    clsCfgVorta cfg;
    cfg.SaveLista({QStringLiteral("EXPED")});
    cfg.setNumeroPosto(2);
    cfg.setExpedicao(true);
    cfg.setEmbalagemPosto(QStringLiteral("EMBAL"));
    cfg.setDiasVisiveis(10);
    cfg.setTempoRefresh(5);
    cfg.setMenuOutros(false);
    coresDasLinhas(cfg);
    return cfg.EscreverCFgRecolha(folder);
}
