#pragma once

#include "terminal/AcessoUtilizador.h"

#include <QAbstractListModel>
#include <QList>

// The access screen's user list: one row per operator, read-only. The display text is the
// code (the column "UTILIZADOR"); the name is under Qt::ToolTipRole and NomeRole. Rows are
// `rowHeightPx` tall (Qt::SizeHintRole), so a gloved finger can pick one.
class ListaUtilizadoresModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int NomeRole = Qt::UserRole + 1;

    explicit ListaUtilizadoresModel(QObject *parent = nullptr);

    // Replaces the rows (model reset).
    void setUtilizadores(const QList<UtilizadorLista> &utilizadores);
    void setRowHeight(int pixels);
    // The code of row `row`, "" outside the list.
    QString Codigo(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<UtilizadorLista> m_rows;
    int m_rowHeight = 40;
};
