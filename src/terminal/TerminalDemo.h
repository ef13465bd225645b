#pragma once

#include <QString>
#include <QtGlobal>

class Connection;

// The demo plant's work stations and the configuration of its terminal 1.

// Adds the demo stations to WorkPT: one of each type (CORTE 0 cutting by parts, MONT 1,
// TEMP 2, EXPED 3), TEMP's twin TEMPP (type 0; the two name each other), the packing
// station EMBAL and an inactive station. Stations whose code is already there are left
// alone, so running it twice changes nothing. Throws DbError on failure.
void SeedDemoStations(Connection &db);

// Links the demo operators (SeedDemoUsers) to the demo stations in WorkUserPT: SUP to CORTE,
// MONT, TEMP and EXPED, ANA to CORTE, MONT and EMBAL, RUI to TEMP, EXPED and CORTE (EXPED on
// the shipping terminal). Users or stations
// missing are skipped, links already there are kept, so running it twice changes nothing.
// Throws DbError on failure.
void SeedDemoStationUsers(Connection &db);

// Writes CFGVORTA.txt of terminal 1 into `folder`, naming the demo's production stations
// (CORTE, MONT, TEMP, EMBAL; not the shipping station EXPED) and the packing station,
// through the terminal configuration's own writer. Both demo terminals colour the work lines
// by state (slots 4 to 7), as a plant sets them. VER on an order list opens the listing
// chooser with the order map and the demo's product list (DemoListaProdutos). False (after
// the error box) when the file could not be written.
bool WriteDemoCfgVorta(const QString &folder);
// The number of the listings' demo product list (seeded with the listings), which the
// terminal's order lists offer.
inline constexpr qint32 DemoListaProdutos = 240100;
// The demo's shipping terminal: its own program folder, whose CFGVORTA.txt offers EXPED as a
// shipping station with EMBAL as its packing station (terminal number 2).
bool WriteDemoCfgExpedicao(const QString &folder);
