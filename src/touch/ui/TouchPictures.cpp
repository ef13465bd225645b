/*
 * Hands out the terminal's pictures. Each list function pairs the keys its screens ask for with
 * glyph file names, and Build turns every pair into an icon through Glyph. Glyph loads the SVG
 * from the compiled-in resources and wraps it in an SvgGlyphEngine, so the picture is drawn at
 * whatever size the button asks for. The resources are registered once, on the first Glyph call,
 * before any path is looked up. Several keys share one glyph (PRINT, IMPRES and CXPRINT all get
 * "print"). A key whose glyph cannot be loaded still enters its list, with a null icon.
 */
#include "TouchPictures.h"

#include "SvgGlyphEngine.h"

#include <QFile>
#include <QSvgRenderer>

#include <initializer_list>
#include <memory>
#include <utility>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in a file-scope function that
// Glyph calls. Without that call the glyph paths would not resolve and Glyph would answer null
// icons.
static void InitTouchGlyphs()
{
    // Resources of a static library are only linked in when something names them.
    Q_INIT_RESOURCE(touch_glyphs);
}

namespace {

using Pairs = std::initializer_list<std::pair<const char *, const char *>>;

// Builds one ImageList in the order of the pairs, and `greyed` applies to every picture of that
// list. Each pair gets its own Glyph call, so keys that name the same glyph still get separate
// icons. Keys and glyph names are Latin-1 literals.
ImageList Build(Pairs pairs, bool greyed = false)
{
    ImageList list;
    for (const auto &[key, glyph] : pairs)
        list.Add(QString::fromLatin1(key), TouchPictures::Glyph(QString::fromLatin1(glyph), greyed));
    return list;
}

} // namespace

namespace TouchPictures {

// Returns a null QIcon both for an unknown name and for a file the SVG renderer cannot read, so a
// caller only needs to test isNull.
QIcon Glyph(const QString &name, bool greyed)
{
    // A function-local static is initialised exactly once, on the first call, and C++ makes that
    // first run thread-safe. The comma expression makes the resource registration part of that
    // initialisation.
    static const bool initialised = (InitTouchGlyphs(), true);
    Q_UNUSED(initialised);
    // For the name "print" the path is ":/touch/glyphs/print.svg"; the name is inserted unchanged.
    const QString path = QStringLiteral(":/touch/glyphs/%1.svg").arg(name);
    // Tested before a renderer is built, so an unknown name costs only a lookup.
    if (!QFile::exists(path))
        return {};
    // Shared ownership lets the engine keep the renderer alive for as long as the icon, or any
    // copy of it, exists.
    auto renderer = std::make_shared<QSvgRenderer>(path);
    if (!renderer->isValid())
        return {};
    // When greyed, this grey goes into both colour arguments; otherwise the first is an invalid
    // QColor and only the last one carries the grey.
    const QColor grey(128, 136, 146, 170);
    // QIcon takes ownership of the engine passed to it, so nothing here deletes it.
    return QIcon(new SvgGlyphEngine(std::move(renderer), greyed ? grey : QColor(), grey));
}

// Different keys may name the same glyph (SAIR and EXIT both get "exit", PAGAR and CONTA both get
// "money"), and each key is built as its own icon.
ImageList Menus()
{
    return Build({{"USERS", "users"},
                  {"DESENHO", "drawing"},
                  {"DATA", "calendar"},
                  {"DATAE", "calendar_edit"},
                  {"IMPRES", "print"},
                  {"EENC", "order"},
                  {"PRINT", "print"},
                  {"VER", "eye"},
                  {"ESTADO", "chart"},
                  {"ACTECRA", "screen"},
                  {"CXCLOSE", "box_closed"},
                  {"EDITAR", "edit"},
                  {"CXOPEN", "box_open"},
                  {"CXPRINT", "print"},
                  {"LISTAE", "list"},
                  {"EXIT", "exit"},
                  {"CFGPOSTO", "gear"},
                  {"CFGMEPROD", "gear"},
                  {"CFGMULTI", "gear"},
                  {"CLI", "user"},
                  {"CONTA", "money"},
                  {"DOC", "document"},
                  {"MODELOS", "layers"},
                  {"EDTPAG", "edit"},
                  {"EDITOR", "edit"},
                  {"ENCOMENDA", "order"},
                  {"PROCURAR", "search"},
                  {"ENTREGAS", "truck"},
                  {"GOENC", "move_order"},
                  {"PAGAR", "money"},
                  {"GAVETA", "drawer"},
                  {"GERARIMP", "print"},
                  {"PPED", "order"},
                  {"PLINHA", "table_pick"},
                  {"IMPTAL", "print"},
                  {"PROD", "factory"},
                  {"SENHA", "key"},
                  {"VISTO", "ok"},
                  {"CONCLUIR", "done"},
                  {"PRODUCAO", "factory"},
                  {"ESCONDER", "eye_off"},
                  {"APPE", "new"},
                  {"PDA_ON", "pda"},
                  {"PDA_OFF", "pda_off"},
                  {"FECHADO", "lock"},
                  {"ELIMINAR", "trash"},
                  {"USER", "user"},
                  {"DOWN", "down"},
                  {"UP", "up"},
                  {"BOTTOM", "bottom"},
                  {"TOP", "top"},
                  {"OK", "ok"},
                  {"LEFT", "left"},
                  {"RIGHT", "right"},
                  {"TUDO", "select_all"},
                  {"TRANSFD", "transfer_right"},
                  {"TRANSFE", "transfer_left"},
                  {"SAIR", "exit"},
                  {"LIVRE", "unlock"},
                  {"BLOQUEAR", "lock"},
                  {"TRFESQ", "transfer_left"},
                  {"TRFDIR", "transfer_right"},
                  {"MENU", "menu"},
                  {"PAGAMENTO", "money"},
                  {"ABRIR", "box_open"},
                  {"MESA", "table"},
                  {"MENOS", "minus"},
                  {"MAIS", "plus"},
                  {"GET", "run"},
                  {"REFRESH", "refresh"},
                  {"ZOOM", "zoom"},
                  {"SELVAR", "select_all"},
                  {"SELOFF", "select_off"},
                  {"LISTA", "list"},
                  {"FILTRO", "filter"}});
}

// The grey pictures: each key here maps to the same glyph as the same key in Menus, drawn with
// greyed set.
ImageList MenusOff()
{
    return Build({{"DOWN", "down"},
                  {"TRFESQ", "transfer_left"},
                  {"PAGAMENTO", "money"},
                  {"ELIMINAR", "trash"},
                  {"TRANSFD", "transfer_right"},
                  {"TRANSFE", "transfer_left"},
                  {"UP", "up"},
                  {"USER", "user"},
                  {"PLINHA", "table_pick"},
                  {"PPED", "order"}},
                 true);
}

// The keys it shares with Global (AGRUPAR, LAYOUT, COLUNAS, ORDENAR, FILTRAR) map to the same
// glyphs there.
ImageList Vistas()
{
    return Build({{"AGRUPAR", "group"},
                  {"LAYOUT", "table"},
                  {"COLUNAS", "columns"},
                  {"ORDENAR", "sort"},
                  {"FILTRAR", "filter"}});
}

// Paired names such as SAIR and SAIR1, PREVIEW and PREVIEWGR, or PRINT and IMPRIMIR each get their
// own icon of one glyph.
ImageList Global()
{
    return Build({{"REABRIR", "reopen"},
                  {"MUDAGRELHA", "table"},
                  {"GRUPOS", "group"},
                  {"GOPEN", "box_open"},
                  {"GCLOSE", "box_closed"},
                  {"MOVENEXT", "next"},
                  {"COLUNAS", "columns"},
                  {"LAYOUT", "table"},
                  {"PREVIEWGR", "eye"},
                  {"PREVIEW", "eye"},
                  {"PRINT", "print"},
                  {"REFRESCAR", "refresh"},
                  {"IMPRIMIR", "print"},
                  {"PREVER", "eye"},
                  {"PROCURAR", "search"},
                  {"PROPRIEDADES", "gear"},
                  {"SAIR1", "exit"},
                  {"SAIR", "exit"},
                  {"SELECCIONAR", "table_pick"},
                  {"HELP", "help"},
                  {"ORDENAR", "sort"},
                  {"LISTAR", "list"},
                  {"NOVO", "new"},
                  {"ANULAR", "cancel"},
                  {"ELIMINAR", "trash"},
                  {"FILTRAR", "filter"},
                  {"FICHA", "card"},
                  {"AGRUPAR", "group"},
                  {"GRAVAR", "save"},
                  {"MOVEPREV", "previous"},
                  {"MOVETOP", "top"},
                  {"CARTAO", "card"},
                  {"MOVEBOTTOM", "bottom"},
                  {"ALTERAESTADO", "chart"},
                  {"OPGRELHA", "columns"},
                  {"CLIENTE", "user"},
                  {"FORNECEDOR", "supplier"},
                  {"PEDIDOS", "order"},
                  {"EXCEL", "excel"},
                  {"EXECUTA", "run"},
                  {"DEVOLUCAO", "return_goods"},
                  {"CLEARPROC", "clear"},
                  {"SEGUINTE", "next"},
                  {"ANTERIOR", "previous"},
                  {"MAIS", "plus"},
                  {"MENOS", "minus"},
                  {"ATALHO", "shortcut"},
                  {"ATAOK", "ok"},
                  {"DOC", "document"},
                  {"DOC+", "document_add"},
                  {"DATA", "calendar"}});
}

// "NO" and "OK" use glyphs of the same name, and "EXIT" shares the exit glyph with the menus.
ImageList MessageButtons()
{
    return Build({{"EXIT", "exit"}, {"NO", "no"}, {"OK", "ok"}});
}

// QUESTAO and EXCLAMACAO use glyph files named after the key itself, in lower case.
ImageList MessageIcons()
{
    return Build({{"INFORMACAO", "info"}, {"GRAVE", "grave"}, {"QUESTAO", "questao"}, {"EXCLAMACAO", "exclamacao"}});
}

// Besides the four arrows, the list carries window glyphs for MIN and MAX, and the corner and
// resize pictures for VERT and SIZE.
ImageList MoveArrows()
{
    return Build({{"DOWN", "down"},
                  {"LEFT", "left"},
                  {"RIGHT", "right"},
                  {"UP", "up"},
                  {"MIN", "window_min"},
                  {"MAX", "window_max"},
                  {"VERT", "corner"},
                  {"SIZE", "resize"}});
}

// Uses the same four direction keys as MoveArrows but maps them to the grow_ glyphs, so one key
// finds a move arrow in one list and a resize arrow in the other.
ImageList SizeArrows()
{
    return Build({{"DOWN", "grow_down"}, {"LEFT", "grow_left"}, {"RIGHT", "grow_right"}, {"UP", "grow_up"}});
}

} // namespace TouchPictures
