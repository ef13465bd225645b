#pragma once

#include <QString>

class ArmazemListagem;

// Writes report layouts into a definition store through the section and object classes:
// how the demo plant's listings and the tests draw their reports. Positions in twips.
namespace DesenhoListagem {

// The eleven sections, every one hidden (height 0): a store ready for Seccao and objects.
void Iniciar(ArmazemListagem &armazem);
// Shows section n (1 to 11) with the height; `campo` is a group header's field.
void Seccao(ArmazemListagem &armazem, qint16 n, float altura, const QString &campo = QString());

struct Objeto
{
    qint16 seccao = 5; // 0 RH, 1 PH, 2-4 GH1-3, 5 Detail, 6-8 GF3-1, 9 PF, 10 RF
    float esquerda = 0, topo = 0, largura = 1500, altura = 250;
    QString texto; // a label's caption
    QString campo; // a field's data column
    QString formato;
    QString cmdSQL; // a special control's expression or operator
    bool especial = false;
    bool extenso = false;
    bool linha = false;
    bool negrito = false;
    qint16 alinhamento = 0; // 0 left, 1 right, 2 centre
    qint16 totaisTipo = 0; // 1 grand total, 3 subtotal, 4 page count
    qint16 totaisResumo = 0;
    qint16 totaisGrupo = 0;
    qint16 visivel = 0;
    qint16 totaisFuncao = 0; // 0 sum, 1 average ... 5 to 8 variances and deviations
    qint16 rotacao = 0; // degrees, counter-clockwise
    bool bordas = false;
    double letra = 9;
};
// Appends an object (the next column from E12) and answers its number.
qint16 Acrescentar(ArmazemListagem &armazem, const Objeto &objeto);

} // namespace DesenhoListagem
