#include "PreparaGrelha.h"

#include "base/FormatoPadrao.h"
#include "base/MV2004RotinasBaseFormatos.h"
#include "platform/grid/GridView.h"

void PreparaGrelha(GridView &grelha)
{
    // A format may be one of the company's format codes ("FM", "FQ"...) or a pattern.
    grelha.SetFormatter(
        [](const QVariant &value, const QString &format) { return FormatValue(value, FormatoCodigo(format)); });
}
