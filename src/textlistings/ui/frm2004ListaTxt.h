#pragma once

#include <QDialog>

class QPlainTextEdit;
class TouchButton;

// "Visualizador para Texto": shows the file NomeFile as plain text (the SQL lines exported by
// the SQL editor) and imports the SQL lines of a text listing file without their prefix. Saves
// nothing. The caller sets NomeFile, calls Carregar and shows it modally.
class frm2004ListaTxt : public QDialog
{
    Q_OBJECT

public:
    explicit frm2004ListaTxt(QWidget *parent = nullptr);

    QString NomeFile;

    void Carregar();
    void ImportarSQL();
    // The SQL lines of a listing file's text, each followed by CR LF.
    static QString LinhasSQL(const QString &texto);

    QPlainTextEdit *Editor() const { return m_editor; }

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QPlainTextEdit *m_editor = nullptr;
    TouchButton *m_importar = nullptr;
    TouchButton *m_cancelar = nullptr;
};
