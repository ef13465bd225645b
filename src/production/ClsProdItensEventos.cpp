/*
 * Every production event defaults to doing nothing, so the engine can raise any event whether or
 * not a screen listens. ProdItensProgresso hands four of them straight to its progress sink.
 */
#include "ClsProdItensEventos.h"

#include "touch/ProgressSink.h"

ClsProdItensEventos::~ClsProdItensEventos() = default;

void ClsProdItensEventos::OnComeca(qint16) { }
void ClsProdItensEventos::OnExecute(const QString &) { }
void ClsProdItensEventos::OnMensagem(const QString &) { }
void ClsProdItensEventos::OnFim() { }
void ClsProdItensEventos::OnInicio() { }
void ClsProdItensEventos::OnGroupBegin(qint32) { }
void ClsProdItensEventos::OnGroupDo(const QString &) { }
void ClsProdItensEventos::OnGroupStop() { }

void ProdItensProgresso::OnComeca(qint16 maximo)
{
    // A maximum of 0 or less becomes 1: OnComeca(0) starts the sink with 1.
    m_sink.OnComeca(qMax<int>(1, maximo));
}

void ProdItensProgresso::OnExecute(const QString &informacao)
{
    m_sink.OnExecute(informacao);
}

void ProdItensProgresso::OnGroupBegin(qint32 maximo)
{
    m_sink.OnGroupBegin(maximo);
}

void ProdItensProgresso::OnGroupDo(const QString &informacao)
{
    m_sink.OnGroupDo(informacao);
}
