#pragma once

#include <QString>

// The program's text cipher: users' passwords, levels and row seals, the document-store
// user check and the connection-string password.
//
// The inner text is the plain text followed by a six-character check field (the check
// value right-aligned, or its first six digits when it has more), permuted with a fixed
// step, masked with the key's pseudo-random sequence and armoured into characters ";" to
// "z"; a text of n characters gives m + (m + 2) / 3 characters with m = n + 6. See
// CriptarComum.h for the shared steps.
//
// Failure is reported through nErro, Erro and Valido, never by a message or an exception,
// with one exception: a key of more than 128 characters or a text of some 4000
// characters whose check sum leaves 32 bits throws RuntimeError::overflow(); the object
// is then as new (nErro 3, "Vazio"). Each DoEncrypta and DoDescrypta replaces the whole
// outcome of the previous one. One caller at a time; no state outlives the object.
class Cls2001Criptar
{
public:
    // The check value of the last text as a number (0 after a failed decipher).
    qint32 CodigoInterno() const { return m_check; }
    // "ddd-dddddd", computed from the check value alone: the same text gives the same code
    // under any key. The seal of a user row is this code after enciphering its flags and
    // rights.
    QString CodigoSeguranca() const;

    // Enciphers the text without its leading and trailing spaces under the key (trimmed,
    // lower case). An empty text gives error 1, an empty Texto and keeps the check value.
    void DoEncrypta(const QString &texto, const QString &chave);
    // Deciphers the text as given (not trimmed) under the key (trimmed, lower case). After
    // a refused check (error 2) Texto holds the deciphered characters in front of the
    // check field; callers read Texto only when Valido.
    void DoDescrypta(const QString &texto, const QString &chave);

    // The working text: the cipher text after DoEncrypta, the plain text after DoDescrypta.
    QString Texto() const { return m_texto; }
    QString Cripta() const { return m_texto; }
    // "" while nErro is 0, else the stored error text.
    QString Erro() const { return m_nErro == 0 ? QString() : m_erro; }
    // 0 success; 1 empty text; 2 check refused (wrong key or damaged text); 3 no operation
    // yet; 4 deciphered text shorter than 7 characters; 5 a character below ";".
    qint16 nErro() const { return m_nErro; }
    bool Valido() const { return m_nErro == 0; }

private:
    void setErro(qint16 numero);
    void asNew();

    QString m_chave;
    QString m_texto;
    qint32 m_check = 0;
    qint16 m_nErro = 3;
    QString m_erro = QStringLiteral("Vazio");
};
