#include "admin/AdminTool.h"
#include "production/clsMoveStockProducao.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    clsMoveStockProducao::Instala();
    // One stream for every line a command reads: a stream reads ahead, so a second one would
    // find standard input already drained by the first (the password after the connection).
    QTextStream in(stdin);
    AdminTool tool([](const QString &s) { std::fprintf(stdout, "%s\n", qPrintable(s)); },
                   [](const QString &s) { std::fprintf(stderr, "vorta-db: %s\n", qPrintable(s)); },
                   [&in] { return in.readLine(); });
    return tool.Run(QCoreApplication::arguments().mid(1));
}
