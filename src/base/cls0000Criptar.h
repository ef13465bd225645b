#pragma once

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
class cls0000Criptar
{
public:
    // "ddd-dddddd", computed from the check value of the last text ("000-000000" after a
    // failed decipher).
    QString CodigoSeguranca() const;
    // The working text: the cipher text after DoEncrypta, the plain text after DoDescrypta,
    // empty after a failure.
    QString Texto() const { return m_texto; }
    QString Cripta() const { return m_texto; }
    // The text of the current error number ("" for 0).
    QString MsgErro() const;
    // 0 success; 1 empty text; 2 check refused; 3 no operation yet, or the deciphered text
    // does not begin with the key; 4 deciphered inner text shorter than 19 characters;
    // 5 a character below ";".
    qint16 NumErro() const { return m_numErro; }
    bool Valido() const { return m_numErro == 0; }

    // Enciphers the text without its leading and trailing spaces under the key (trimmed,
    // lower case). An empty text gives error 1, an empty Texto and keeps the check value.
    void DoEncrypta(const QString &texto, const QString &chave);
    // Deciphers the text as given (not trimmed) under the key (trimmed, lower case).
    void DoDescrypta(const QString &texto, const QString &chave);

    // CodigoSeguranca with four digits turned into capital letters and the remaining
    // zeros into "X" (see CriptarComum::LetteredCode).
    QString Seguranca() const;

private:
    void asNew();

    QString m_chave;
    QString m_texto;
    qint32 m_check = 0;
    qint16 m_numErro = 3;
    qint32 m_passo1 = 0;
    qint32 m_passo2 = 0;
};
