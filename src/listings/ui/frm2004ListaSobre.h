#pragma once

#include <QDialog>
#include <QString>

class ArmazemListagem;
class QLabel;
class TouchButton;
class cls2004ListaProp;

// The listing information box: the title, rights line, author and notes of a listing, its
// number, version and date lines, its icon and its logo. The caller sets the public members
// and runs it modally; "OK" closes it. Nothing is written. UI thread only.
class frm2004ListaSobre : public QDialog
{
    Q_OBJECT

public:
    explicit frm2004ListaSobre(QWidget *parent = nullptr);

    // The number, date and version lines.
    QString Info1, Info2, Info3;
    // Not owned; both must outlive the box.
    const cls2004ListaProp *myLista = nullptr;
    const ArmazemListagem *myGrid = nullptr;

    // Fills the box from the members (showing the box calls it once).
    void Form_Load();

    QLabel *Copyright() const { return m_lblCopyright; }
    QLabel *Autor() const { return m_lblAutor; }
    QLabel *Observacoes() const { return m_lblObs; }
    QLabel *Info(int i) const { return m_lblInfo[i]; }
    QLabel *Imagem() const { return m_imgLis; }
    QLabel *FundoImagem() const { return m_lblFundoImg; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_carregada = false;
    QLabel *m_lblCopyright = nullptr;
    QLabel *m_lblAutor = nullptr;
    QLabel *m_lblObs = nullptr;
    QLabel *m_lblInfo[3] = {};
    QLabel *m_lblFundoImg = nullptr;
    QLabel *m_imgLis = nullptr;
    TouchButton *m_ok = nullptr;
};
