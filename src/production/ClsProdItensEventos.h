#pragma once

#include <QString>
#include <QtGlobal>

class ProgressSink;

// The events of the production work engine, numbered as the screens know them. Every
// method does nothing by default; a listener overrides those it shows. Number 4 carries
// nothing and is never raised. Called synchronously on the caller's thread from inside the
// operation; a listener must not throw.
class ClsProdItensEventos
{
public:
    virtual ~ClsProdItensEventos();

    virtual void OnComeca(qint16 maximo); // 1
    virtual void OnExecute(const QString &informacao); // 2
    virtual void OnMensagem(const QString &texto); // 3
    virtual void OnFim(); // 5
    virtual void OnInicio(); // 6
    virtual void OnGroupBegin(qint32 maximo); // 7
    virtual void OnGroupDo(const QString &informacao); // 8
    virtual void OnGroupStop(); // 9
};

// Hands events 1, 2, 7 and 8 to a progress interface (the busy overlay of a work screen);
// the others are not shown. The sink stays the caller's and must outlive this object.
class ProdItensProgresso : public ClsProdItensEventos
{
public:
    explicit ProdItensProgresso(ProgressSink &sink)
        : m_sink(sink)
    {
    }

    void OnComeca(qint16 maximo) override;
    void OnExecute(const QString &informacao) override;
    void OnGroupBegin(qint32 maximo) override;
    void OnGroupDo(const QString &informacao) override;

private:
    ProgressSink &m_sink;
};
