// The error box and the information box.
#include "WidgetPrompter.h"

#include <QMessageBox>
#include <QPushButton>

bool WidgetPrompter::ErrorBox(const QString &message, int number, const QString &description, bool canQuit)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Ocorrência/Anomalia"),
                    message + QStringLiteral("\n\nErro Nº : %1\n%2").arg(number).arg(description));
    QPushButton *quit = canQuit ? box.addButton(QStringLiteral("TERMINAR"), QMessageBox::DestructiveRole) : nullptr;
    box.addButton(QMessageBox::Ok);
    box.exec();
    return quit && box.clickedButton() == static_cast<QAbstractButton *>(quit);
}

bool WidgetPrompter::InfoBox(const QString &message, const QString &title, int kind, int, QWidget *owner)
{
    if (kind == 3 || kind == 5)
        return QMessageBox::question(owner, title, message) == QMessageBox::Yes;
    QMessageBox::information(owner, title, message);
    return false;
}
