#pragma once

#include <QWidget>

class QLabel;
class QTreeView;

// A form that is never shown: it hosts the hidden grid GridEX1, into which the grid views,
// the report-map loader and the order lists load a stored layout to read its settings
// before applying them to a visible grid or printing a list. Grey, disabled, borderless, out
// of the task bar, invisible; its load does nothing.
//
// Reached through Instancia(), which loads it on first use and again after Descarrega();
// the access screen unloads it when it closes. GridEX1 is a plain Qt tree view until the
// platform's grid takes its place. User-interface thread only.
class frmLogo : public QWidget
{
    Q_OBJECT

public:
    static frmLogo &Instancia();
    // Unloads the form (and its grid); the next Instancia() loads a new one.
    static void Descarrega();
    static bool Carregado();

    QTreeView *GridEX1() const { return m_grid; }
    QLabel *LblTituloSombra() const { return m_titulo; }

private:
    frmLogo();

    QTreeView *m_grid = nullptr;
    QLabel *m_titulo = nullptr;
};
