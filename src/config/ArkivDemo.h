#pragma once

#include <QByteArray>
#include <QtGlobal>

class Connection;

// The demo plant's drawing: the wardrobe's workshop drawing, two A4 landscape pages (the
// front view with the doors, then the side view and the cut list), made here as a PDF of
// its own so that the demo needs no file from elsewhere. Its text is in the PDF's standard
// Helvetica, which every PDF reader has.
QByteArray DesenhoDemoPdf();

// Stores the drawing in the document store's drawings table (ArkivLinha of the plant's own
// database, the demo keeping no store of its own) and answers its id. Throws DbError.
qint32 SeedDemoDesenho(Connection &db);

namespace DemoDesenho {
inline constexpr auto Nome = "Roupeiro 2 portas - desenho de montagem";
inline constexpr int Paginas = 2;
} // namespace DemoDesenho
