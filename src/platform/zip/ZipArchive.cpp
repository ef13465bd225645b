/*
 * Packs one byte array into an in-memory ZIP archive, and unpacks a member from one, through
 * libzip buffer sources. Handles live in ArchivePtr, which discards without writing. So Pack, the
 * one path that must write, closes explicitly and then releases the handle. Errors come back as
 * text through an optional QString pointer, and output arguments are assigned only on success.
 */
#include "ZipArchive.h"

#include <QStringList>

#include <zip.h>

#include <memory>

namespace {

void setError(QString *error, const QString &text)
{
    // The error pointer may be null when the caller wants no text.
    if (error)
        *error = text;
}

QString libzipText(zip_error_t *ze)
{
    return QString::fromLocal8Bit(zip_error_strerror(ze));
}

struct ArchiveCloser
{
    void operator()(zip_t *z) const { zip_discard(z); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

// Opens an archive over a buffer source. The source is kept alive (an extra reference) so
// that a written archive can be read back from it after zip_close.
ArchivePtr openOver(zip_source_t *source, int flags, QString *error)
{
    zip_error_t ze;
    zip_error_init(&ze);
    zip_t *z = zip_open_from_source(source, flags, &ze);
    if (!z)
        setError(error, QStringLiteral("Arquivo ZIP inválido: ") + libzipText(&ze));
    zip_error_fini(&ze);
    return ArchivePtr(z);
}

} // namespace

namespace ZipArchive {

bool Pack(const QString &memberName, const QByteArray &data, QByteArray &archive, QString *error)
{
    if (memberName.isEmpty()) {
        setError(error, QStringLiteral("Nome de membro vazio."));
        return false;
    }
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *target = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_error_fini(&ze);
    if (!target) {
        setError(error, QStringLiteral("Sem memória para o arquivo ZIP."));
        return false;
    }
    // An extra reference, held by keep, lets the buffer outlive zip_close so the written archive
    // can be read back.
    zip_source_keep(target);
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(target, &zip_source_free);

    ArchivePtr z = openOver(target, ZIP_CREATE | ZIP_TRUNCATE, error);
    if (!z) {
        zip_source_free(target); // the reference the failed open did not take
        return false;
    }
    // The member's bytes are copied by libzip (freep 0 with a copy we own until close).
    zip_source_t *member = zip_source_buffer(z.get(), data.constData(), zip_uint64_t(data.size()), 0);
    if (!member) {
        setError(error, QString::fromLocal8Bit(zip_strerror(z.get())));
        return false;
    }
    const QByteArray name = memberName.toUtf8();
    // The UTF-8 flag keeps non-ASCII names; overwrite replaces any entry of the same name.
    if (zip_file_add(z.get(), name.constData(), member, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        // A failed zip_file_add leaves the member source with the caller, so it is freed here.
        zip_source_free(member);
        setError(error, QString::fromLocal8Bit(zip_strerror(z.get())));
        return false;
    }
    // Writing happens only here; a failure here leaves archive untouched.
    if (zip_close(z.get()) < 0) {
        setError(error, QString::fromLocal8Bit(zip_strerror(z.get())));
        return false;
    }
    (void)z.release(); // closed: nothing left to discard

    if (zip_source_open(target) < 0) {
        setError(error, QStringLiteral("Falha ao ler o arquivo ZIP gerado."));
        return false;
    }
    QByteArray out;
    char buffer[65536];
    zip_int64_t n;
    // The written archive is copied out in 64 KiB chunks; a negative count is a read error.
    while ((n = zip_source_read(target, buffer, sizeof buffer)) > 0)
        out.append(buffer, qsizetype(n));
    zip_source_close(target);
    if (n < 0) {
        setError(error, QStringLiteral("Falha ao ler o arquivo ZIP gerado."));
        return false;
    }
    archive = out;
    return true;
}

namespace {

ArchivePtr openForReading(const QByteArray &archive, QString *error)
{
    zip_error_t ze;
    zip_error_init(&ze);
    // The buffer reads the caller's bytes in place without copying, so archive must outlive the
    // handle, as it does within each caller.
    zip_source_t *source = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &ze);
    zip_error_fini(&ze);
    if (!source) {
        setError(error, QStringLiteral("Arquivo ZIP inválido."));
        return nullptr;
    }
    // ZIP_CHECKCONS adds stricter consistency checks before the archive is accepted.
    ArchivePtr z = openOver(source, ZIP_RDONLY | ZIP_CHECKCONS, error);
    // A failed open does not take the source, so it is freed here.
    if (!z)
        zip_source_free(source);
    return z;
}

} // namespace

bool Unpack(const QByteArray &archive, const QString &memberName, QByteArray &data, QString *error)
{
    ArchivePtr z = openForReading(archive, error);
    if (!z)
        return false;
    const QByteArray name = memberName.toUtf8();
    // ZIP_FL_ENC_GUESS lets names stored without the UTF-8 flag match too.
    zip_int64_t index = zip_name_locate(z.get(), name.constData(), ZIP_FL_ENC_GUESS);
    if (index < 0) {
        // Not by name: the one file of the archive, if there is exactly one.
        const zip_int64_t count = zip_get_num_entries(z.get(), 0);
        zip_int64_t only = -1;
        int files = 0;
        for (zip_int64_t i = 0; i < count; ++i) {
            const char *n = zip_get_name(z.get(), zip_uint64_t(i), 0);
            // Names ending in '/' are directories and do not count. An archive holding "dir/" and
            // "a.txt" yields a.txt for any name asked.
            if (n && *n && n[qstrlen(n) - 1] != '/') {
                only = i;
                ++files;
            }
        }
        if (files != 1) {
            setError(error, QStringLiteral("O arquivo ZIP não contém \"%1\".").arg(memberName));
            return false;
        }
        index = only;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z.get(), zip_uint64_t(index), 0, &st) < 0) {
        setError(error, QString::fromLocal8Bit(zip_strerror(z.get())));
        return false;
    }
    zip_file_t *f = zip_fopen_index(z.get(), zip_uint64_t(index), 0);
    if (!f) {
        setError(error, QString::fromLocal8Bit(zip_strerror(z.get())));
        return false;
    }
    QByteArray out;
    // The stated size, when the archive records one, is reserved up front to avoid regrowing.
    if (st.valid & ZIP_STAT_SIZE)
        out.reserve(qsizetype(st.size));
    char buffer[65536];
    zip_int64_t n;
    while ((n = zip_fread(f, buffer, sizeof buffer)) > 0)
        out.append(buffer, qsizetype(n));
    // zip_fread returns 0 at the end and -1 on error, so only a clean end counts as success.
    const bool ok = n == 0;
    if (!ok)
        setError(error, QString::fromLocal8Bit(zip_file_strerror(f)));
    zip_fclose(f);
    if (!ok)
        return false;
    data = out;
    return true;
}

QStringList MemberNames(const QByteArray &archive)
{
    QStringList names;
    // An unreadable archive gives an empty list with no error text; directory entries are listed
    // too.
    ArchivePtr z = openForReading(archive, nullptr);
    if (!z)
        return names;
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names.append(QString::fromUtf8(zip_get_name(z.get(), zip_uint64_t(i), 0)));
    return names;
}

} // namespace ZipArchive
