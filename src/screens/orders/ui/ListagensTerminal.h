#pragma once

#include <QString>
#include <QVariantList>

class Connection;
class QWidget;

// How the terminal's screens run their stored listings: the operator's right is checked,
// then the listing runs through the listing engine's run window with the terminal's context
// (operator, work date, company, configuration texts), or, when asked, through the listing
// chooser with the listings the terminal configuration gives the kind of screen (`localUso` 0
// the order lists, else the work screens). A listing that does not exist or that the operator
// may not run says so and answers false.
bool CorreListagemTerminal(QWidget *owner, Connection *cn, qint32 numero, const QVariantList &parametros,
                           bool escolher = false, qint16 localUso = 0,
                           const QString &nomeMapa = QStringLiteral("VISUALIZAR ENCOMENDA"));
