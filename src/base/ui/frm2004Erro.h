#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The window that tells the operator the database cannot be reached; the start-up shows
// it modally after a failed connection test and then ends the program. The connection
// string is shown with its password masked. "OK" (default and cancel button) closes it.
class frm2004Erro : public QDialog
{
    Q_OBJECT

public:
    static constexpr int Largura = 10500; // twips
    static constexpr int Altura = 7200; // twips

    explicit frm2004Erro(QWidget *parent = nullptr);

    // Shows "DSN(ODBC)=" followed by the connection string, its password masked.
    void setLigacao(const QString &ligacao);
    // A line under it that says why there is no string (what is wrong with InstMV.txt);
    // hidden while empty.
    void setMotivo(const QString &motivo);
    QString lblMotivo() const;
    // What the operator reads in lblTitle and lblOBDC.
    QString lblTitle() const;
    QString lblOBDC() const;

    QPushButton *cmdOK() const { return m_ok; }

    // "<title> - Versão <major>.<minor>.<revision with at least two digits>".
    static QString TituloVersao(const QString &titulo, int maior, int menor, int revisao);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_obdc;
    QLabel *m_motivo;
    QPushButton *m_ok;
    QString m_obdcText;
};
