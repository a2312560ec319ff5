/*
 * Turns each controller state change into one text line and writes it to the stream given at
 * construction.
 */
#include "default_observer.h"

namespace quendra {

QString DefaultObserver::changeLine(const BlocBase& bloc, const BlocState& current,
                                    const BlocState& next) {
    // For class X moving between states A and B the line reads "X Change { currentState: Instance
    // of 'A', nextState: Instance of 'B' }".
    return bloc.className() + QStringLiteral(" Change { currentState: ") + current.toString() +
           QStringLiteral(", nextState: ") + next.toString() + QStringLiteral(" }");
}

void DefaultObserver::onChange(const BlocBase& bloc, const BlocState& current,
                               const BlocState& next) {
    const QByteArray line = changeLine(bloc, current, next).toUtf8() + '\n';
    // Flushing after each line keeps the output in step even when the stream is buffered.
    std::fwrite(line.constData(), 1, size_t(line.size()), out_);
    std::fflush(out_);
}

}  // namespace quendra
