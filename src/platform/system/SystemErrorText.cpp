/*
 * Turns errno values, QFileDevice errors and QProcess errors into Portuguese texts for the
 * operator. The errno table is the base. The file-device overload defers to it whenever an errno
 * is present, and sends a permissions error back through it, so both paths give the same words. An
 * unmapped errno falls back to a Portuguese lead plus strerror. Unmapped device and process errors
 * end in a fixed generic sentence.
 */
#include "SystemErrorText.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

QString SystemErrorText(int error)
{
    switch (error) {
    case ENOENT: return QStringLiteral("o ficheiro ou a pasta não existe");
    // EACCES and EPERM share one text, so the operator sees no difference between a denied access
    // and a disallowed operation.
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
    // The strerror text comes in the C library's locale and is decoded with the local encoding.
    // For example, an unmapped EIO reads "erro do sistema: " followed by the library's own
    // wording.
    return QStringLiteral("erro do sistema: ") + QString::fromLocal8Bit(std::strerror(error));
}

QString SystemErrorText(int error, const QFileDevice &file)
{
    // A nonzero errno wins over the device's error kind; only with errno 0 does the kind below
    // decide the text.
    if (error)
        return SystemErrorText(error);
    switch (file.error()) {
    case QFileDevice::ReadError: return QStringLiteral("não foi possível ler o ficheiro");
    case QFileDevice::WriteError: return QStringLiteral("não foi possível escrever no ficheiro");
    case QFileDevice::ResourceError: return QStringLiteral("faltam recursos ao sistema (disco ou memória)");
    // Reuses the errno text, so a permissions failure reads the same with or without an errno.
    case QFileDevice::PermissionsError: return SystemErrorText(EACCES);
    case QFileDevice::TimeOutError: return QStringLiteral("o ficheiro não respondeu a tempo");
    case QFileDevice::RenameError: return QStringLiteral("não foi possível dar o nome ao ficheiro");
    case QFileDevice::RemoveError: return QStringLiteral("não foi possível apagar o ficheiro");
    case QFileDevice::CopyError: return QStringLiteral("não foi possível copiar o ficheiro");
    case QFileDevice::PositionError: return QStringLiteral("não foi possível posicionar-se no ficheiro");
    case QFileDevice::ResizeError: return QStringLiteral("não foi possível mudar o tamanho do ficheiro");
    case QFileDevice::AbortError: return QStringLiteral("a operação foi interrompida");
    case QFileDevice::OpenError:
    case QFileDevice::FatalError:
    case QFileDevice::UnspecifiedError:
    // These kinds, NoError included, leave the switch and get the generic open failure below.
    case QFileDevice::NoError: break;
    }
    return QStringLiteral("não foi possível abrir o ficheiro");
}

QString ProcessErrorText(const QProcess &process)
{
    switch (process.error()) {
    case QProcess::FailedToStart: {
        // Qt keeps the system's reason inside an English text only: what the program file is
        // tells the administrator as much, in the terminal's words.
        const QString programa = QFileInfo(process.program()).isAbsolute()
            ? process.program()
            : QStandardPaths::findExecutable(process.program());
        // A relative program name is resolved by a PATH search, where an empty result means no
        // executable of that name was found.
        const QFileInfo info(programa);
        if (programa.isEmpty() || !info.exists())
            return QStringLiteral("o programa não foi encontrado");
        // The file exists but is a folder or lacks execute permission.
        if (!info.isFile() || !info.isExecutable())
            return QStringLiteral("o programa não pode ser executado (sem permissão ou não é um programa)");
        // The file is an executable that still failed to start, which leaves a foreign binary
        // format or a missing interpreter.
        return QStringLiteral("não foi possível iniciar o programa (o ficheiro não é um programa deste sistema ou "
                              "falta-lhe o intérprete)");
    }
    case QProcess::Crashed: return QStringLiteral("o programa terminou de forma anormal");
    case QProcess::Timedout: return QStringLiteral("o programa não respondeu a tempo");
    case QProcess::ReadError: return QStringLiteral("não foi possível ler a resposta do programa");
    case QProcess::WriteError: return QStringLiteral("não foi possível enviar os dados ao programa");
    // UnknownError leaves the switch for the generic text below.
    case QProcess::UnknownError: break;
    }
    return QStringLiteral("o programa falhou por uma razão desconhecida");
}
