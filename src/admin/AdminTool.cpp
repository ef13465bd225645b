/*
 * Carries out the vorta-db command line: Run picks the command by its first argument, checks the
 * arguments left and hands them to one method per command, returning 0 on success, 1 when the work
 * fails and mostly 2 for a misused command line. Text goes out only through the m_out and m_err
 * callables given to the constructor, and standard input is read only through m_in. Commands that
 * need a database first resolve it with takeConnection, from a program folder's key file, from
 * standard input, or from the arguments when the string holds no password. Database work runs in
 * try blocks that turn a RuntimeError into a message and 1.
 */
#include "AdminTool.h"

#include "Catalogue.h"

#include "base/IdentitySchema.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseLigacao.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "config/ConfigSchema.h"
#include "config/CriaUtilizador.h"
#include "documents/DocumentDemo.h"
#include "production/ProductionDemo.h"
#include "stock/StockDemo.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/WholeFile.h"
#include "gridviews/VistasSistema.h"
#include "listings/ListagensGuardadas.h"
#include "listings/ListingsDemo.h"
#include "textlistings/TextListingsDemo.h"
#include "terminal/Principal.h"
#include "terminal/TerminalDemo.h"

#include <QDir>
#include <QFileInfo>
#include <QStringConverter>

#include <optional>

namespace {

// The demo plant's SQLite file, named relative to the program folder: the main InstMV.txt names it
// bare, the shipping folder's as ../ followed by it.
constexpr auto DemoDatabase = "plant.db";

// Writes a text file of the program folder: Windows-1252, CR LF, all or nothing.
bool writeProgramFile(const QString &path, const QStringList &lines, QString *error)
{
    // The encoder keeps its error state across all lines, so one character Windows-1252 cannot
    // hold anywhere refuses the whole file before anything is written.
    auto encode = QStringEncoder("windows-1252");
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += encode(line + QStringLiteral("\r\n"));
    if (encode.hasError()) {
        *error = QStringLiteral("text not representable in Windows-1252");
        return false;
    }
    return WriteWholeFile(path, bytes, error);
}

// Makes `path` a file that only its owner may read and write before QSaveFile replaces it;
// QSaveFile gives the new file the permissions of the one it replaces.
bool makePrivate(const QString &path, QString *error)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // An existing file keeps its contents; only its mode changes, to owner read and write.
    if (QFileInfo::exists(path)) {
        if (!QFile::setPermissions(path, ownerOnly)) {
            *error = QStringLiteral("%1: cannot restrict its permissions").arg(path);
            return false;
        }
        return true;
    }
    // A missing file is created empty with owner-only permissions, so the save that follows
    // inherits them.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly, ownerOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

} // namespace

AdminTool::AdminTool(Output out, Output err, Input in)
    : m_out(std::move(out))
    , m_err(std::move(err))
    , m_in(std::move(in))
{
}

QString AdminTool::Usage()
{
    return QStringLiteral(
        "usage: vorta-db create-schema <connection>\n"
        "       vorta-db init-demo [--force] <folder>\n"
        "       vorta-db set-connection <folder> -\n"
        "       vorta-db add-user [--stations <station>,<station>...] <connection> <code> \"<name>\" <level>\n"
        "                [<right>,<right>...]\n"
        "       vorta-db system-views <connection>\n"
        "                (writes this terminal's system views, replacing the ACMV views of its list screens)\n"
        "       vorta-db export-listing <connection> <number> <file>\n"
        "       vorta-db import-listing [--replace] <connection> <file>\n"
        "                (moves a listing definition between plants; the file is checked whole before anything is\n"
        "                written, and a listing of the same number is replaced only with --replace)\n"
        "  <connection> is --folder <program folder> (the first line of its InstMV.txt, enciphered\n"
        "  password included), - (the first line of standard input), or a connection string\n"
        "  without a password. set-connection reads the string from standard input; add-user\n"
        "  reads the new operator's password from the next line of standard input; --stations links\n"
        "  the operator to those work stations (WorkUserPT), as the ERP does.");
}

// A password given on the command line is visible to every user of the machine (ps,
// /proc/<pid>/cmdline), so only strings without one are taken from there.
int AdminTool::takeConnection(QStringList &arguments, QString &connectionText)
{
    // --folder may stand anywhere among the arguments; it and its value are taken out so that the
    // command's own arguments keep their order.
    const qsizetype flag = arguments.indexOf(QStringLiteral("--folder"));
    if (flag >= 0) {
        if (flag + 1 >= arguments.size()) {
            m_err(QStringLiteral("--folder takes the program folder that holds InstMV.txt"));
            return 2;
        }
        const QString folder = arguments.at(flag + 1);
        arguments.remove(flag, 2);
        const QString path = QDir(folder).filePath(FicheiroDaChave(QStringLiteral("OBDC")));
        if (!QFileInfo(path).isFile()) {
            m_err(QStringLiteral("no InstMV.txt in %1").arg(folder));
            return 1;
        }
        // A SQLite database named in the file is relative to that folder, as for the terminal.
        ProgramFolder::SetPath(QDir(folder).absolutePath());
        // The key file's first line is read from the folder just set and its marked password
        // turned back into plain text for the connection.
        connectionText = DescodificaSenhaLigacao(LerFicheiroChave(QStringLiteral("OBDC"), QString()));
        if (connectionText.isEmpty()) {
            m_err(QStringLiteral("the first line of %1 is empty").arg(path));
            return 1;
        }
        return 0;
    }
    if (arguments.isEmpty()) {
        m_err(
            QStringLiteral("no connection: give --folder <program folder>, - (standard input) or a connection string"));
        return 2;
    }
    // Without --folder the connection is the first argument left, taken off the list.
    const QString given = arguments.takeFirst();
    if (given == u"-") {
        // With no reader the input counts as empty, which is refused just below.
        connectionText = DescodificaSenhaLigacao((m_in ? m_in() : QString()).trimmed());
        if (connectionText.isEmpty()) {
            m_err(QStringLiteral("no connection string on standard input"));
            return 1;
        }
        return 0;
    }
    const ConnectionString cs = ConnectionString::Parse(given);
    // Either key name counts; a string whose password is empty passes.
    if (!cs.value({"PWD", "Password"}).isEmpty()) {
        m_err(QStringLiteral("a password on the command line is visible to every user: give the connection string "
                             "on standard input (-) or through --folder"));
        return 2;
    }
    connectionText = given;
    return 0;
}

int AdminTool::Run(const QStringList &arguments)
{
    if (arguments.isEmpty()) {
        m_err(Usage());
        return 2;
    }
    const QString command = arguments.first();
    // Each command works on a copy of the arguments after the command word and narrows it as it
    // takes flags and the connection.
    const QStringList rest = arguments.mid(1);
    if (command == u"create-schema") {
        QStringList args = rest;
        QString connectionText;
        if (const int rc = takeConnection(args, connectionText))
            return rc;
        if (!args.isEmpty()) {
            m_err(QStringLiteral("create-schema takes one argument: the connection"));
            return 2;
        }
        return CreateSchema(connectionText);
    }
    if (command == u"init-demo") {
        // --force may stand before or after the folder; every copy is removed before exactly one
        // folder is required.
        const bool force = rest.contains(QStringLiteral("--force"));
        QStringList folders = rest;
        folders.removeAll(QStringLiteral("--force"));
        if (folders.size() != 1) {
            m_err(QStringLiteral("init-demo takes one argument: the program folder to create"));
            return 2;
        }
        return InitDemo(folders.first(), force);
    }
    if (command == u"set-connection") {
        if (rest.size() != 2) {
            m_err(QStringLiteral("set-connection takes two arguments: the program folder and - (the connection string "
                                 "on standard input)"));
            return 2;
        }
        QString connectionText = rest.at(1);
        // Unlike takeConnection, the string from standard input is not decoded here: SetConnection
        // needs the plain password to encipher it.
        if (connectionText == u"-") {
            connectionText = (m_in ? m_in() : QString()).trimmed();
        } else if (!ConnectionString::Parse(connectionText).value({"PWD", "Password"}).isEmpty()) {
            m_err(QStringLiteral("a password on the command line is visible to every user: give the connection string "
                                 "on standard input (-)"));
            return 2;
        }
        return SetConnection(rest.at(0), connectionText);
    }
    if (command == u"add-user") {
        QStringList args = rest;
        QStringList stations;
        // --stations and its value come out before takeConnection, so the connection is again the
        // first argument left.
        if (const qsizetype flag = args.indexOf(QStringLiteral("--stations")); flag >= 0) {
            if (flag + 1 >= args.size()) {
                m_err(QStringLiteral("--stations takes the codes of the work stations, separated by commas"));
                return 2;
            }
            for (const QString &code : args.at(flag + 1).split(u',', Qt::SkipEmptyParts))
                stations << code.trimmed();
            // A station named twice is linked once (the link's key is operator and station).
            stations.removeDuplicates();
            args.remove(flag, 2);
        }
        QString connectionText;
        if (const int rc = takeConnection(args, connectionText))
            return rc;
        // Code, name and level, plus optional rights: args.value(3) gives an empty string when the
        // rights are left out, which grants none.
        if (args.size() < 3 || args.size() > 4) {
            m_err(QStringLiteral("add-user takes the connection, the code, the name, the level and the rights"));
            return 2;
        }
        return AddUser(connectionText, args.at(0), args.at(1), args.at(2), args.value(3), stations);
    }
    if (command == u"system-views") {
        QStringList args = rest;
        QString connectionText;
        if (const int rc = takeConnection(args, connectionText))
            return rc;
        if (!args.isEmpty()) {
            m_err(QStringLiteral("system-views takes one argument: the connection"));
            return 2;
        }
        try {
            Connection db(connectionText);
            db.Open();
            // All system views are rewritten in one transaction, and the count is printed only
            // after the commit.
            Transaction t(db);
            const int n = RecriaVistasSistema(db);
            t.Commit();
            m_out(QStringLiteral("%1 system views written").arg(n));
            return 0;
        } catch (const RuntimeError &e) {
            m_err(QStringLiteral("cannot write the system views: %1").arg(e.Description().simplified()));
            return 1;
        }
    }
    if (command == u"export-listing" || command == u"import-listing") {
        QStringList args = rest;
        // --replace is taken out wherever it stands, and only for import; for export-listing it
        // stays among the arguments and counts as one of them.
        const bool replace = command == u"import-listing" && args.removeAll(QStringLiteral("--replace")) > 0;
        QString connectionText;
        if (const int rc = takeConnection(args, connectionText))
            return rc;
        if (command == u"export-listing") {
            if (args.size() != 2) {
                m_err(QStringLiteral("export-listing takes the connection, the listing number and the file"));
                return 2;
            }
            return ExportListing(connectionText, args.at(0), args.at(1));
        }
        if (args.size() != 1) {
            m_err(QStringLiteral("import-listing takes [--replace], the connection and the file"));
            return 2;
        }
        return ImportListing(connectionText, args.at(0), replace);
    }
    if (command == u"--help" || command == u"help") {
        m_out(Usage());
        return 0;
    }
    m_err(QStringLiteral("unknown command \"%1\"\n").arg(command) + Usage());
    return 2;
}

int AdminTool::CreateSchema(const QString &connectionText)
{
    // A malformed string is refused with the parser's own message before any connection is tried.
    const ConnectionString cs = ConnectionString::Parse(connectionText);
    if (!cs.isValid()) {
        m_err(cs.error());
        return 1;
    }
    try {
        // Only this tool may create a SQLite file; the terminal refuses a missing one.
        Connection db(connectionText, Connection::DefaultTimeout, Connection::Create::IfMissing);
        db.Open();
        const cls2004MotorSQL dialect = cls2004MotorSQL::For(db);
        // A failure half way (a full disk) leaves no table where the engine can take the
        // whole schema back; a second run then starts from the same empty database.
        std::optional<Transaction> whole;
        // Without transactional DDL each table stands once it is created, so a run cut short
        // leaves part of the schema for the next run to complete.
        if (dialect.TransactionalDdl())
            whole.emplace(db);
        // The tables of an earlier version first gain what this one added to them; the tables
        // it does not have yet are then made whole.
        const SchemaCatalogue catalogue = FullCatalogue();
        const QStringList added = catalogue.AddMissing(db, dialect);
        const QStringList created = catalogue.Create(db, dialect);
        if (whole)
            whole->Commit();
        // Reports the tables created; the columns added to existing tables are listed only when
        // there were any.
        m_out(QStringLiteral("created %1 tables").arg(created.size()));
        if (!added.isEmpty())
            m_out(QStringLiteral("added to existing tables: %1").arg(added.join(QStringLiteral(", "))));
        return 0;
    } catch (const RuntimeError &e) {
        m_err(e.Description().simplified());
        return 1;
    }
}

int AdminTool::InitDemo(const QString &folder, bool force)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        m_err(QStringLiteral("cannot create the folder %1").arg(folder));
        return 1;
    }
    const QString dbFile = dir.filePath(QLatin1String(DemoDatabase));
    // An existing plant goes only with --force, together with SQLite's -wal and -shm side files,
    // so the new database does not meet an old journal.
    if (QFileInfo::exists(dbFile)) {
        if (!force) {
            m_err(QStringLiteral("%1 already holds a demo plant (use --force to make a new one)")
                      .arg(dir.absolutePath()));
            return 1;
        }
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(dbFile + suffix);
    }
    // The program folder is set before CreateSchema, so the relative Database= name creates the
    // file in this folder.
    ProgramFolder::SetPath(dir.absolutePath());
    // The terminal finds the plant relative to its program folder.
    const QString connectionText = QStringLiteral("Driver=SQLite3;Database=") + QLatin1String(DemoDatabase);
    // CreateSchema has already reported its error; its return code is passed on.
    if (const int rc = CreateSchema(connectionText))
        return rc;
    try {
        // The demo data goes through the system's own classes, so it stays true as they grow.
        Connection db(connectionText);
        db.Open();
        SeedDemoPlant(db);
    } catch (const RuntimeError &e) {
        m_err(QStringLiteral("cannot seed the demo plant: %1").arg(e.Description().simplified()));
        return 1;
    }
    QString error;
    // InstMV.txt holds the single connection line, with no password for SQLite.
    if (!writeProgramFile(dir.filePath(QStringLiteral("InstMV.txt")), {connectionText}, &error)) {
        m_err(QStringLiteral("cannot write %1").arg(error));
        return 1;
    }
    if (!WriteDemoCfgVorta(dir.absolutePath())) {
        m_err(QStringLiteral("cannot write CFGVORTA.txt in %1").arg(dir.absolutePath()));
        return 1;
    }
    // The shipping terminal works on the same plant from a program folder of its own.
    const QString expedicao = dir.filePath(QStringLiteral("expedicao"));
    // Folder, key file and configuration are made in that order; the first step that fails stops
    // the rest with one message.
    if (!QDir().mkpath(expedicao) ||
        !writeProgramFile(QDir(expedicao).filePath(QStringLiteral("InstMV.txt")),
                          {QStringLiteral("Driver=SQLite3;Database=../") + QLatin1String(DemoDatabase)}, &error) ||
        !WriteDemoCfgExpedicao(expedicao)) {
        m_err(QStringLiteral("cannot write the shipping terminal's files in %1").arg(expedicao));
        return 1;
    }
    if (!WriteDemoEtiquetas(dir.absolutePath())) {
        m_err(QStringLiteral("cannot write the demo label files in %1").arg(dir.absolutePath()));
        return 1;
    }
    m_out(QStringLiteral("demo plant ready in %1").arg(dir.absolutePath()));
    return 0;
}

int AdminTool::SetConnection(const QString &folder, const QString &connectionText)
{
    // The string is trimmed before it is checked, so surrounding blanks or a trailing newline from
    // standard input do not reach the file.
    const QString text = connectionText.trimmed();
    const ConnectionString cs = ConnectionString::Parse(text);
    if (!cs.isValid()) {
        m_err(cs.error());
        return 1;
    }
    // The terminal reads the items up to each ";", and the marked password to the end of
    // the line: braced values would not survive.
    if (text.contains(u'{') || text.contains(u'}')) {
        m_err(QStringLiteral("set-connection does not take braced values: %1").arg(cs.masked()));
        return 1;
    }
    QStringList items;
    QString password;
    bool hasPassword = false;
    // Every item but the password keeps its place; a later PWD or Password item overrides an
    // earlier one, and an item without '=' is kept whole. For Driver=QPSQL;Server=h;PWD=s the
    // items are Driver=QPSQL and Server=h, and the password is s.
    for (const QString &item : text.split(u';', Qt::SkipEmptyParts)) {
        const QString key = item.section(u'=', 0, 0).trimmed();
        if (key.compare(u"PWD", Qt::CaseInsensitive) == 0 || key.compare(u"Password", Qt::CaseInsensitive) == 0) {
            hasPassword = true;
            password = item.section(u'=', 1).trimmed();
        } else {
            items << item.trimmed();
        }
    }
    // A password that already carries the marker is refused rather than enciphered a second time.
    if (hasPassword && password.startsWith(QLatin1StringView(MarcadorSenha))) {
        m_err(QStringLiteral("the password is already marked; give the password itself"));
        return 1;
    }
    if (!password.isEmpty()) {
        QString error;
        const QString marked = MarkConnectionPassword(password, &error);
        if (marked.isEmpty()) {
            m_err(QStringLiteral("cannot encipher the password: %1").arg(error));
            return 1;
        }
        // The marked password runs to the end of the line, so it is the last item.
        items << QStringLiteral("PWD=") + marked;
    } else if (hasPassword) {
        // A password key given with no value stays as an empty PWD= at the end.
        items << QStringLiteral("PWD=");
    }
    const QString line = items.join(u';');
    // The line is read back as the terminal will read it: for Driver=X;PWD=s the restored text
    // must be Driver=X;PWD=s exactly, or nothing is written.
    const QString restored = DescodificaSenhaLigacao(line);
    if (!password.isEmpty() &&
        restored != QStringList(items.mid(0, items.size() - 1)).join(u';') + QStringLiteral(";PWD=") + password) {
        m_err(QStringLiteral("the enciphered password does not read back; nothing written"));
        return 1;
    }

    auto encode = QStringEncoder("windows-1252");
    // Checked before the folder is made, so a string the file cannot hold leaves neither folder
    // nor file behind.
    const QByteArray encoded = encode(line);
    if (encode.hasError()) {
        m_err(QStringLiteral("the connection string holds characters that Windows-1252 cannot store"));
        return 1;
    }

    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        m_err(QStringLiteral("cannot create the folder %1").arg(folder));
        return 1;
    }
    const QString path = dir.filePath(FicheiroDaChave(QStringLiteral("OBDC")));
    // Changing the mode of a link and saving through it would rewrite whatever file the link
    // names (a dangling one would even be created): the key file is never a link.
    if (QFileInfo(path).isSymLink()) {
        m_err(QStringLiteral("%1 is a symbolic link; nothing written (remove the link first)").arg(path));
        return 1;
    }
    QString error;
    // Taken before makePrivate, which creates a missing file, so the cleanup below knows whether
    // the file is new.
    const bool existed = QFileInfo::exists(path);
    // makePrivate runs first, so the file is already owner-only when the line with the marked
    // password is saved into it.
    if (!makePrivate(path, &error) || !writeProgramFile(path, {line}, &error)) {
        // The empty private file made for the new one goes again; an old one stays as it was.
        if (!existed)
            QFile::remove(path);
        m_err(QStringLiteral("cannot write %1; nothing written").arg(error));
        return 1;
    }
    // Shows the restored line with its password masked, never the password itself.
    m_out(QStringLiteral("wrote %1: %2").arg(path, ConnectionString::Mask(restored)));
    return 0;
}

int AdminTool::AddUser(const QString &connectionText, const QString &code, const QString &name, const QString &level,
                       const QString &rights, const QStringList &stations)
{
    bool ok = false;
    // The level only has to parse as an integer here; nothing else about it is checked before
    // CriaUtilizador.
    const int nivel = level.toInt(&ok);
    if (!ok) {
        m_err(QStringLiteral("the level must be a number from 0 to 999: %1").arg(level));
        return 1;
    }
    // Rights are a string of 1000 '0' characters, and right n sets position n - 1 to '1': rights
    // 1,3 give 101 followed by 997 zeros, and a right named twice sets the same position again.
    QString direitos(1000, QLatin1Char('0'));
    for (const QString &item : rights.split(u',', Qt::SkipEmptyParts)) {
        const int n = item.trimmed().toInt(&ok);
        if (!ok || n < 1 || n > 1000) {
            m_err(QStringLiteral("a right is a number from 1 to 1000: %1").arg(item));
            return 1;
        }
        direitos[n - 1] = QLatin1Char('1');
    }
    // The password never goes on the command line, where other users could read it.
    const QString password = m_in ? m_in().trimmed() : QString();
    if (password.isEmpty()) {
        m_err(QStringLiteral("no password on standard input"));
        return 1;
    }
    const ConnectionString cs = ConnectionString::Parse(connectionText);
    if (!cs.isValid()) {
        m_err(cs.error());
        return 1;
    }
    try {
        Connection db(connectionText);
        db.Open();
        // Every station is checked before anything is written, so one unknown code refuses the
        // whole command.
        for (const QString &station : stations) {
            if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkPT WHERE CodWPT = ?"), {station}).toInt() == 0) {
                m_err(QStringLiteral("no work station %1; nothing written").arg(station));
                return 1;
            }
        }
        // The operator and the links are written together or not at all.
        std::optional<Transaction> whole;
        // Without stations, CriaUtilizador's write stands on its own and no transaction is opened
        // here.
        if (!stations.isEmpty())
            whole.emplace(db);
        QString error;
        if (!CriaUtilizador(db, code, name, password, nivel, direitos, true, &error)) {
            m_err(error.simplified());
            return 1;
        }
        // The dialect's text is spliced into the statement as SQL, not bound, so Registo takes the
        // value that expression gives on the server.
        const QString now = cls2004MotorSQL::For(db).ServerNow();
        // The operator is looked up by the code trimmed, upper-cased and passed through
        // TextoComoGravado, the same code reported at the end.
        for (const QString &station : stations)
            db.Execute(QStringLiteral("INSERT INTO WorkUserPT (IdWUser, IdWPT, Registo) SELECT U.IdUsr, P.IdWPT, ") +
                           now + QStringLiteral(" FROM Users AS U, WorkPT AS P WHERE U.CodUsr = ? AND P.CodWPT = ?"),
                       {TextoComoGravado(code.trimmed().toUpper()), station});
        if (whole)
            whole->Commit();
    } catch (const RuntimeError &e) {
        m_err(e.Description().simplified());
        return 1;
    }
    m_out(QStringLiteral("user %1 added").arg(code.trimmed().toUpper()));
    return 0;
}

int AdminTool::ExportListing(const QString &connectionText, const QString &number, const QString &file)
{
    bool ok = false;
    const qint32 n = number.toInt(&ok);
    // Zero, negatives and non-numbers are refused with 2, as a misused command line, before any
    // connection opens.
    if (!ok || n < 1) {
        m_err(QStringLiteral("not a listing number: %1").arg(number));
        return 2;
    }
    try {
        Connection db(connectionText);
        db.Open();
        QString erro;
        // Exportar reports its own refusals through erro; a RuntimeError from the database lands
        // in the catch below.
        if (!ListagensGuardadas::Exportar(db, n, file, &erro)) {
            m_err(erro);
            return 1;
        }
    } catch (const RuntimeError &e) {
        m_err(QStringLiteral("cannot read the listing: %1").arg(e.Description().simplified()));
        return 1;
    }
    m_out(QStringLiteral("listing %1 written to %2").arg(n).arg(file));
    return 0;
}

int AdminTool::ImportListing(const QString &connectionText, const QString &file, bool replace)
{
    try {
        Connection db(connectionText);
        db.Open();
        QString erro;
        // Importar returns the number of the listing written and anything below 1 on failure, with
        // the reason in erro; the listing context stays at its defaults.
        const qint32 n = ListagensGuardadas::Importar(db, file, ContextoListagem {}, replace, &erro);
        if (n < 1) {
            m_err(erro);
            return 1;
        }
        m_out(QStringLiteral("listing %1 imported from %2").arg(n).arg(file));
        return 0;
    } catch (const RuntimeError &e) {
        m_err(QStringLiteral("cannot write the listing: %1").arg(e.Description().simplified()));
        return 1;
    }
}
