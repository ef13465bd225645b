#include "SystemErrorText.h"

#include <cerrno>
#include <cstring>

QString SystemErrorText(int error)
{
    switch (error) {
    case ENOENT: return QStringLiteral("o ficheiro ou a pasta não existe");
    case EACCES:
    case EPERM: return QStringLiteral("sem permissão");
    case ENOSPC: return QStringLiteral("o disco está cheio");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("a quota de disco do utilizador está esgotada");
#endif
    case EROFS: return QStringLiteral("o disco só permite leitura");
    // Every open below the terminal's own folders refuses to follow a link at the name, and
    // ELOOP is how the system says it met one.
    case ELOOP: return QStringLiteral("é uma ligação simbólica, que não é seguida");
    case EEXIST: return QStringLiteral("já existe");
    case ENOTDIR: return QStringLiteral("uma parte do caminho não é uma pasta (ou é uma ligação, que não é seguida)");
    case EISDIR: return QStringLiteral("é uma pasta, não um ficheiro");
    case ENXIO:
    case ENODEV: return QStringLiteral("o dispositivo não está ligado");
    case EBUSY: return QStringLiteral("está em uso");
    case ENAMETOOLONG: return QStringLiteral("o nome é demasiado comprido");
    default: break;
    }
    return QStringLiteral("erro do sistema: ") + QString::fromLocal8Bit(std::strerror(error));
}
