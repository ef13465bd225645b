#include "admin/AdminTool.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    AdminTool tool([](const QString &s) { std::fprintf(stdout, "%s\n", qPrintable(s)); },
                   [](const QString &s) { std::fprintf(stderr, "vorta-db: %s\n", qPrintable(s)); });
    return tool.Run(QCoreApplication::arguments().mid(1));
}
