/*
 * Holds a copy of the operator list and serves it to item views. setUtilizadores swaps the whole
 * list under a model reset, setRowHeight announces a new size hint for every row, and data maps
 * each role to the row's code, its name or the row height.
 */
#include "ListaUtilizadoresModel.h"

#include <QSize>

ListaUtilizadoresModel::ListaUtilizadoresModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ListaUtilizadoresModel::setUtilizadores(const QList<UtilizadorLista> &utilizadores)
{
    // The reset tells attached views to drop their indexes and selection before the list is
    // replaced.
    beginResetModel();
    m_rows = utilizadores;
    endResetModel();
}

void ListaUtilizadoresModel::setRowHeight(int pixels)
{
    m_rowHeight = pixels;
    // With no rows, index(0) and index(-1) would be invalid, so nothing is announced; the new
    // height still applies to rows added later.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {Qt::SizeHintRole});
}

QString ListaUtilizadoresModel::Codigo(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).codigo : QString();
}

int ListaUtilizadoresModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ListaUtilizadoresModel::data(const QModelIndex &index, int role) const
{
    // Child indexes and rows outside the list get an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const UtilizadorLista &u = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return u.codigo;
    // Falls through, so the tooltip and NomeRole both give the name.
    case Qt::ToolTipRole:
    case NomeRole: return u.nome;
    case Qt::SizeHintRole: return QSize(0, m_rowHeight);
    default: return {};
    }
}

QVariant ListaUtilizadoresModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section == 0)
        return QStringLiteral("UTILIZADOR");
    return {};
}
