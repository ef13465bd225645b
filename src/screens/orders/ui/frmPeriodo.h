#pragma once

#include <QDate>
#include <QDialog>

#include <array>

class QAbstractButton;
class QLabel;
class TouchButton;

// "Alteração do período de Datas": the period of a list, off or by issue or delivery date,
// with its first and last day (chosen on the month calendar). The caller sets OpcaoUso
// (0, 1 or 2), DataInferior and DataSuperior, calls Carregar, shows it modally and reads Ok
// and, when true, the three values. VISTO with a period on and the first day after the last
// is refused with "Intervalo de datas Inválido." and the dialog stays. User-interface thread.
class frmPeriodo : public QDialog
{
    Q_OBJECT

public:
    explicit frmPeriodo(QWidget *parent = nullptr);

    qint16 OpcaoUso = 0;
    QDate DataInferior;
    QDate DataSuperior;
    bool Ok = false;

    void Carregar();
    void OptData_Click(int index);
    void btData_Click(int index);
    void Botao_Click(int index); // 0 SAIR, 1 VISTO

    QAbstractButton *OptData(int i) const { return m_opt[size_t(i)]; }
    TouchButton *btData(int i) const { return m_btData[size_t(i)]; }
    TouchButton *Botao(int i) const { return m_botao[size_t(i)]; }
    QLabel *EcrData(int i) const { return m_data[size_t(i)]; }

private:
    void PreparaEcra();
    void MostraDatas();
    std::array<QAbstractButton *, 3> m_opt {};
    std::array<QLabel *, 2> m_data {};
    std::array<TouchButton *, 2> m_btData {};
    std::array<TouchButton *, 2> m_botao {};
    QDate m_escolha[2];
};
