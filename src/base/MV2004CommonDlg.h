#pragma once

#include <QString>

class QWidget;

// The open and save dialogs of the shared code, asked through the Prompter (the widget
// prompter shows the toolkit's file dialog; tests script the answers).
//
// Filter texts alternate descriptions and patterns separated by "|" (":" separates as
// well), e.g. "Configuracao (*.CFS)|*.CFS". A cancelled or failed dialog answers false
// with empty names. A proposed name longer than 1024 characters throws RuntimeError 5
// to the caller. `owner` may be null.
namespace MV2004CommonDlg {

// The dialog flags of the callers (the platform's values).
constexpr qint32 OFN_READONLY = 0x1;
constexpr qint32 OFN_OVERWRITEPROMPT = 0x2;
constexpr qint32 OFN_HIDEREADONLY = 0x4;
constexpr qint32 OFN_ENABLEHOOK = 0x20;
constexpr qint32 OFN_ENABLETEMPLATE = 0x40;
constexpr qint32 OFN_ALLOWMULTISELECT = 0x200;
constexpr qint32 OFN_FILEMUSTEXIST = 0x1000;
constexpr qint32 OFN_EXPLORER = 0x80000;
constexpr qint32 OFN_LONGNAMES = 0x200000;

// The open dialog. On true: `fileName` the chosen path, `fileTitle` its name without
// folder, `filter` the chosen description and pattern joined by a NUL character,
// `filterIndex` the chosen filter (1-based), `flags` the flags the dialog ran with.
// `readOnly` is never set false. On false: names and filter empty, flags 0, index -1.
bool AbrirFicheiro(QString &fileName, QString &fileTitle, bool mustExist, bool multiSelect, bool &readOnly,
                   bool hideReadOnly, QString &filter, qint32 &filterIndex, const QString &initialFolder,
                   const QString &title, const QString &defaultExtension, QWidget *owner, qint32 &flags);

// The save dialog; as AbrirFicheiro, except that on false the filter index becomes 0.
bool GravarFicheiro(QString &fileName, QString &fileTitle, bool overwritePrompt, QString &filter, qint32 &filterIndex,
                    const QString &initialFolder, const QString &title, const QString &defaultExtension, QWidget *owner,
                    qint32 &flags);

// The open and save dialogs of the grid views' "*.CFS" files: true with the chosen path
// cut before its ".CFS" (found without regard to case); false, and an empty path, when
// cancelled. A blank path proposes the program folder to open; the save dialog keeps to the
// folders an operator's export may go to (DestinoExportacao.h) and starts in the export folder.
bool EscolheFicheiroCFS(QString &path, QWidget *owner);
bool GravaFicheiroCFS(QString &path, QWidget *owner);

} // namespace MV2004CommonDlg
