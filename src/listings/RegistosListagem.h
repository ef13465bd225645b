#pragma once

#include <QString>

class ArmazemListagem;

// The fixed-width records that report sections and objects keep in their store columns:
// the dimension record (four fields of 20 characters: top, left, width, height, whole
// numbers right-aligned, 0 as blanks) and single-character or fixed-digit attribute fields.
// Readers pad a short record with blanks first, so an empty record reads as zeros.
namespace RegistosListagem {

// Field 1 to 4 of the dimension record, in twips.
float LerDimensao(const QString &registo, int campo);
// The record with field 1 to 4 replaced; every other position kept.
QString EscreverDimensao(const QString &registo, int campo, float valor);

// The record padded with blanks to `largura` and `texto` written at 1-based `posicao`.
QString EscreverCampo(const QString &registo, int largura, int posicao, const QString &texto);
// The leading number of the characters `posicao`..`posicao + tamanho - 1` (blanks read 0).
double LerNumero(const QString &registo, int largura, int posicao, int tamanho);
// The leading number of a text, 0 when none or beyond range.
double NumeroInicial(const QString &texto);
// The same, as a 16-bit whole number (0 when it does not fit).
qint16 Inteiro16(const QString &texto);
// True when the character at `posicao` is "1".
bool LerFlag(const QString &registo, int largura, int posicao);

} // namespace RegistosListagem
