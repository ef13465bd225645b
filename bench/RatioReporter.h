#pragma once

#include <benchmark/benchmark.h>

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The console report, keeping the real time of each benchmark that ran to the end (and the
// median of repeated ones), so that a program can print its ratios after the run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    // 0 for a benchmark that did not run.
    double Time(const std::string &name) const
    {
        const auto it = times.find(name);
        return it == times.end() ? 0.0 : it->second;
    }
    // a / b, 0 when either did not run.
    double Ratio(const std::string &a, const std::string &b) const
    {
        return Time(a) > 0 && Time(b) > 0 ? Time(a) / Time(b) : 0.0;
    }

    // Median of the repetitions of each benchmark, by its name without the aggregate suffix.
    double Median(const std::string &name) const
    {
        const auto it = medians.find(name);
        return it == medians.end() ? 0.0 : it->second;
    }

    std::map<std::string, double> times;
    std::map<std::string, double> medians;
};

// The median of the values, 0 for none.
inline double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Seconds since `inicio`.
inline double Segundos(std::chrono::steady_clock::time_point inicio)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// A benchmark of `runs` runs whose times the function gives itself (SetIterationTime), in
// milliseconds.
template<typename F>
benchmark::internal::Benchmark *RegistaCronometrado(const std::string &nome, int runs, F &&f)
{
    return benchmark::RegisterBenchmark(nome.c_str(), std::forward<F>(f))
        ->UseManualTime()
        ->Iterations(runs)
        ->Unit(benchmark::kMillisecond);
}

// A benchmark run once `vezes` times over, reported by its aggregates only (RatioReporter
// keeps the median).
template<typename F, typename... Args>
benchmark::internal::Benchmark *RegistaRepetido(const std::string &nome, int vezes, benchmark::TimeUnit unidade, F f,
                                                Args &&...args)
{
    return benchmark::RegisterBenchmark(nome.c_str(), f, std::forward<Args>(args)...)
        ->Iterations(1)
        ->Repetitions(vezes)
        ->ReportAggregatesOnly(true)
        ->Unit(unidade);
}

// The times of the operations of a benchmark run at two plant sizes, by engine, and the
// table that compares them: one row per engine and operation (in the order first timed)
// with the median at the smallest and at the largest size, and the ratio large / small.
// The rows keep their keys from run to run, so that the tables of two builds line up.
class TemposPorTamanho
{
public:
    void Junta(const std::string &motor, const std::string &operacao, qint64 linhas, double segundos)
    {
        if (std::find(m_operacoes.begin(), m_operacoes.end(), operacao) == m_operacoes.end())
            m_operacoes.push_back(operacao);
        m_tempos[motor][operacao][linhas].push_back(segundos);
    }
    // The benchmark's runs of `f`, each timed whole (SetIterationTime) and kept; `f` answers
    // false when the run did not do what it should, which ends the benchmark with `erro`.
    template<typename F>
    void Mede(benchmark::State &state, const std::string &motor, const std::string &operacao, qint64 linhas, F &&f,
              const char *erro = "unexpected rows")
    {
        for (auto _ : state) {
            const auto inicio = std::chrono::steady_clock::now();
            const bool feito = f();
            const double segundos = Segundos(inicio);
            if (!feito) {
                state.SkipWithError(erro);
                break;
            }
            state.SetIterationTime(segundos);
            Junta(motor, operacao, linhas, segundos);
        }
    }
    // Median in seconds of one engine, operation and size; 0 when it did not run.
    double MedianaDe(const std::string &motor, const std::string &operacao, qint64 linhas) const
    {
        const auto m = m_tempos.find(motor);
        if (m == m_tempos.end())
            return 0;
        const auto o = m->second.find(operacao);
        if (o == m->second.end())
            return 0;
        const auto l = o->second.find(linhas);
        return l == o->second.end() ? 0 : Mediana(l->second);
    }
    void Imprime(int runs) const
    {
        size_t largura = 9;
        for (const std::string &op : m_operacoes)
            largura = std::max(largura, op.size());
        const int w = int(largura);
        std::printf("\nMedian of %d runs (ms) and ratio large/small plant\n", runs);
        std::printf("%-12s %-*s %12s %12s %8s\n", "engine", w, "operation", "small", "large", "ratio");
        qint64 pequena = 0, grande = 0;
        for (const auto &[motor, ops] : m_tempos) {
            for (const std::string &op : m_operacoes) {
                const auto it = ops.find(op);
                if (it == ops.end() || it->second.size() < 2)
                    continue;
                pequena = it->second.begin()->first;
                grande = it->second.rbegin()->first;
                const double a = Mediana(it->second.begin()->second) * 1000;
                const double b = Mediana(it->second.rbegin()->second) * 1000;
                std::printf("%-12s %-*s %9.2f ms %9.2f ms %8.2f\n", motor.c_str(), w, op.c_str(), a, b,
                            a > 0 ? b / a : 0.0);
            }
        }
        std::printf("(small = %lld, large = %lld piece lines)\n", static_cast<long long>(pequena),
                    static_cast<long long>(grande));
    }

private:
    std::vector<std::string> m_operacoes;
    // engine -> operation -> lines -> seconds of every run
    std::map<std::string, std::map<std::string, std::map<qint64, std::vector<double>>>> m_tempos;
};
