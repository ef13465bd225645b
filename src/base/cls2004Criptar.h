#pragma once

#include <QString>

// The text cipher of the ERP configuration (e-mail password setting) and of the listing
// engine (listing passwords, protected listing fields, listing authorisations).
//
// The inner text is a nine-digit check field, the plain text and the same field again,
// permuted with two steps derived from the key, masked with the key's pseudo-random
// sequence and armoured into characters ";" to "z"; a text of n characters gives
// m + (m + 2) / 3 characters with m = n + 18. See CriptarComum.h for the shared steps.
//
// Failure is reported through NumErro, MsgErro and Valido, never by a message or an
// exception, with one exception: a key of more than 128 characters or a text whose check
// sum leaves 32 bits throws RuntimeError::overflow(); the object is then as new
// (NumErro 3). Each DoEncrypta and DoDescrypta replaces the whole outcome of the previous
// one. One caller at a time; no state outlives the object.
class cls2004Criptar
{
public:
    // The check value of the last text as a number (0 after a failed decipher).
    qint32 CodigoInterno() const { return m_check; }
    // "ddd-dddddd", computed from the check value alone: the same plain text gives the same
    // code under any key, after enciphering and after deciphering.
    QString CodigoSeguranca() const;
    // The working text: the cipher text after DoEncrypta, the plain text after DoDescrypta,
    // empty after a failure.
    QString Texto() const { return m_texto; }
    QString Cripta() const { return m_texto; }
    // The text of the current error number ("" for 0).
    QString MsgErro() const;
    // 0 success; 1 empty text; 2 check refused (wrong key or damaged text); 3 no operation
    // yet; 4 deciphered inner text shorter than 19 characters; 5 a character below ";".
    qint16 NumErro() const { return m_numErro; }
    bool Valido() const { return m_numErro == 0; }

    // Enciphers the text without its leading and trailing spaces under the key (trimmed,
    // lower case). An empty text gives error 1, an empty Texto and keeps the check value.
    void DoEncrypta(const QString &texto, const QString &chave);
    // Deciphers the text as given (not trimmed) under the key (trimmed, lower case).
    void DoDescrypta(const QString &texto, const QString &chave);

private:
    void asNew();

    QString m_chave;
    QString m_texto;
    qint32 m_check = 0;
    qint16 m_numErro = 3;
    qint32 m_passo1 = 0;
    qint32 m_passo2 = 0;
};
