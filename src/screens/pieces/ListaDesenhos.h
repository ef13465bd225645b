#pragma once

#include <QString>
#include <QtGlobal>

class ClsArkivEditSys;
class Connection;

// The drawings of a position (an order line) at a station: the position's own drawing and
// those of its piece lines, by their ids in the document store, and the fetching of one
// drawing into a temporary PDF file for the viewer. Used by the drawings list and by the
// position work screens. User-interface thread only.
class ListaDesenhos
{
public:
    // One row per distinct (origin, drawing, Ctr) whose drawing is in the store: IdGLin, Pos
    // (1 the position's own drawing, 0 a piece line's), NomeGLin, ObsGLin. `desenhos` is the
    // store's drawings table name (ClsArkivTabelas::Desenhos); `filtro` the stored view's
    // condition, blank for none.
    static QString SQLLista(qint32 linhaId, qint32 idWPT, const QString &desenhos, const QString &filtro);
    // The drawing probe: whether the position or any of its piece lines at the station has a
    // drawing id. Throws DbError.
    static bool TemDesenhos(Connection &db, qint32 linhaId, qint32 idWPT);

    // The temporary file of a drawing: DirTmp, then "DOC_TMP_" + id + ".pdf".
    static QString FicheiroTemporario(const ClsArkivEditSys &editor, qint32 id);
    // Fetches the drawing from the store (unzipped when stored zipped) and writes it,
    // read-only and registered for deletion, to its temporary file, which it returns in
    // `ficheiro`. False with the text to show in `mensagem`: "Não existe desenho para
    // mostrar." for an id of 0 or less, else the store's own text.
    static bool ObterDesenho(ClsArkivEditSys &editor, Connection &db, qint32 id, QString &ficheiro, QString &mensagem);

private:
    static QString SQLOrigens(qint32 linhaId, qint32 idWPT);
};
