#pragma once

#include <QByteArray>
#include <QString>

// ZIP archives of one member, in place of the compression control the document store's
// programs use. Built on libzip; the archive is the published ZIP format (deflate).
//
// Nothing throws: each function answers false and puts a readable reason in `error`
// (when given), leaving its outputs untouched.
namespace ZipArchive {

// Makes an archive holding `data` as the one member `memberName`.
bool Pack(const QString &memberName, const QByteArray &data, QByteArray &archive, QString *error = nullptr);

// Reads the member `memberName` of `archive`. When no member has that name and the archive
// holds exactly one file, that file is the member: the programs that store documents name
// their members in their own way, and a stored archive always holds the one item.
bool Unpack(const QByteArray &archive, const QString &memberName, QByteArray &data, QString *error = nullptr);

// The names of the archive's members, in archive order; empty for a broken archive.
QStringList MemberNames(const QByteArray &archive);

} // namespace ZipArchive
