#pragma once

#include "CriptarComum.h"

#include <QString>

// The oldest variant of the text cipher. The system only deciphers with it: it is the
// fallback for a connection-string password that Cls2001Criptar does not open.
//
// The inner text is a nine-digit check field, the key, the plain text and the same field
// again; the check sum covers key and text, and a deciphered text that does not begin
// with the key is refused with error 3. Otherwise as cls2004Criptar (see there and
// CriptarComum.h), with its own check weights, so neither opens the other's texts.
//
// Failure is reported through NumErro, MsgErro and Valido, never by a message or an
// exception, with one exception: a key of more than 128 characters or a text whose check
// sum leaves 32 bits throws RuntimeError::overflow(); the object is then as new
// (NumErro 3). One caller at a time; no state outlives the object.
class cls0000Criptar : public CriptarComum::NineDigitCipher
{
public:
    cls0000Criptar()
        : NineDigitCipher(CriptarComum::Weights0000, true)
    {
    }
    // Error 3 also means that the deciphered text does not begin with the key.

    // CodigoSeguranca with four digits turned into capital letters and the remaining
    // zeros into "X" (see CriptarComum::LetteredCode).
    QString Seguranca() const;
};
