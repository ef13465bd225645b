// The text viewer.
#include "WidgetPrompter.h"

#include "frmVerTexto.h"

#include "touch/ui/frmMain.h"

// Shows the text modally over the main window and returns when the viewer closes.
void WidgetPrompter::ShowText(const QString &text, int kind, qint32 backColor)
{
    frmVerTexto dlg(frmMain::Instance());
    dlg.Texto = text;
    dlg.Tipo = kind;
    dlg.MyColor = backColor;
    dlg.exec();
}
