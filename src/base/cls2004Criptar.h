#pragma once

#include "CriptarComum.h"

#include <QString>

// The text cipher of the ERP configuration (e-mail password setting) and of the listing
// engine (listing passwords, protected listing fields, listing authorisations).
//
// The inner text is a nine-digit check field, the plain text and the same field again,
// permuted with two steps derived from the key, masked with the key's pseudo-random
// sequence and armoured into characters ";" to "z"; a text of n characters gives
// m + (m + 2) / 3 characters with m = n + 18. See CriptarComum.h for the shared steps.
//
// Errors: 0 success; 1 empty text; 2 check refused (wrong key or damaged text); 3 no
// operation yet; 4 deciphered inner text shorter than 19 characters; 5 a character below
// ";". Each DoEncrypta and DoDescrypta replaces the whole outcome of the previous one.
class cls2004Criptar : public CriptarComum::NineDigitCipher
{
public:
    cls2004Criptar()
        : NineDigitCipher(CriptarComum::Weights2004, false)
    {
    }
    // The check value of the last text as a number (0 after a failed decipher).
    qint32 CodigoInterno() const { return m_check; }
};
