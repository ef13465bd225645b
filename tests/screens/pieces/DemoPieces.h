#pragma once

#include "EngineFixture.h"

#include "screens/pieces/ListaPecas.h"

#include <QString>
#include <QStringList>

class Recordset;

// A test on the demo plant, made on the test's own engine through the system's classes; the
// operator ANA works on 14 December 2026.
class DemoPiecesTest : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    qint32 Station(const char *code);
    // The document id of "ENC 2026/n".
    qint32 Order(int n);
    // The list request of an order at a station.
    PedidoListaPecas Request(int order, const char *station, qint16 option = 0);
    // The rows of a list as "CodPeca Estado Qt QtFeito StatusOrdem".
    static QStringList Rows(Recordset rows);
    // Makes the station the terminal's chosen one (a new terminal configuration).
    void ChooseStation(const char *code);
    // CORTE chosen and "ENC 2026/3" handed over as the group list hands it over.
    void HandOverOrderThreeAtCorte();

    static constexpr qint32 Terminal = 12;
};
