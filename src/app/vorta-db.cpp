#include "admin/AdminTool.h"
#include "production/clsMoveStockProducao.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    clsMoveStockProducao::Instala();
    AdminTool tool([](const QString &s) { std::fprintf(stdout, "%s\n", qPrintable(s)); },
                   [](const QString &s) { std::fprintf(stderr, "vorta-db: %s\n", qPrintable(s)); },
                   [] {
                       QTextStream in(stdin);
                       return in.readLine();
                   });
    return tool.Run(QCoreApplication::arguments().mid(1));
}
