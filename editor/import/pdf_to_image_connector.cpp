#include "editor/import/pdf_to_image_connector.h"

#include "common/protocol/renderer_protocol.h"
#include "platform/messages/channel_pair.h"

#include <QList>

#include <cerrno>
#include <limits>
#include <stdexcept>

namespace rp = renderer_protocol;

namespace {

// Time the renderer gets to end on its own after the quit before it is killed.
constexpr std::chrono::milliseconds kQuitGrace{3000};
// After the user cancelled in the middle of a request, the renderer still gets this long to
// take the end of the job and the quit; the user waits no longer than that for Cancel.
constexpr std::chrono::milliseconds kAfterCancel{400};

platform::Message MakeMessage(std::uint32_t Id, std::uint64_t WParam = 0, std::int64_t LParam = 0) {
  platform::Message Msg;
  Msg.Id = Id;
  Msg.WParam = WParam;
  Msg.LParam = LParam;
  return Msg;
}

}  // namespace

TPDFToImageConnector::TPDFToImageConnector(QString A, bool S, std::uint8_t P, std::uint8_t E, QString G, int Q,
                                           QString ProgramPath, TConnectorTimeouts Timeouts)
    : P(P),
      S(S),
      E(E),
      A(std::move(A)),
      G(std::move(G)),
      Q(Q),
      FProgramPath(std::move(ProgramPath)),
      FTimeouts(Timeouts) {
  platform::ChannelPair Pair;
  QString Error;
  if (!platform::MakeChannelPair(Pair, Error))
    throw std::runtime_error("No channel for the page renderer: " + Error.toStdString());
  FWindowId = platform::EndpointText(Pair.Child);
  FWindowChildEnd = std::move(Pair.Child);
  FWindow = std::make_unique<platform::MessageChannel>(std::move(Pair.Own));
  FWindow->SetWaitHandlesEvents(true);
  FWindow->SetHandler([this](const platform::Message& Msg) { return WindowProc(Msg); });
  FState = 0;
}

TPDFToImageConnector::~TPDFToImageConnector() {
  StopProcessor();
  FWindow.reset();
}

namespace {

// The switches in their order; the two text values are quoted in the text form only.
struct TConnectorSwitch {
  QString Text;
  bool Quoted;
};

QList<TConnectorSwitch> Switches(const QString& WindowId, bool S, std::uint8_t P, const QString& A, int D,
                                 std::uint8_t F, std::uint8_t E, const QString& G, int Q) {
  return {
      {QStringLiteral("-M") + WindowId, false}, {S ? QStringLiteral("-S1") : QStringLiteral("-S2"), false},
      {QStringLiteral("-P%1").arg(P), false},   {QStringLiteral("-A") + A, true},
      {QStringLiteral("-D%1").arg(D), false},   {QStringLiteral("-F%1").arg(F), false},
      {QStringLiteral("-E%1").arg(E), false},   {QStringLiteral("-G") + G, true},
      {QStringLiteral("-Q%1").arg(Q), false},
  };
}

}  // namespace

QString TPDFToImageConnector::BuildCommandLine() const {
  // The program path stays unquoted and values are not escaped: this text only reports a
  // failed start, the program itself gets the argument vector.
  QString CommandLine = FProgramPath;
  for (const TConnectorSwitch& Switch : Switches(FWindowId, S, P, A, D, F, E, G, Q)) {
    CommandLine += QLatin1Char(' ');
    CommandLine +=
        Switch.Quoted ? Switch.Text.left(2) + QLatin1Char('"') + Switch.Text.mid(2) + QLatin1Char('"') : Switch.Text;
  }
  return CommandLine;
}

QStringList TPDFToImageConnector::BuildArguments() const {
  QStringList Arguments;
  for (const TConnectorSwitch& Switch : Switches(FWindowId, S, P, A, D, F, E, G, Q)) Arguments << Switch.Text;
  return Arguments;
}

void TPDFToImageConnector::StartProcessor() {
  FProcessorWindow = 0;
  const QString CommandLine = BuildCommandLine();
  QString Error;
  if (!FWindowChildEnd.Valid() || !FProcessInfo.Start(FProgramPath, BuildArguments(), FWindowChildEnd, Error))
    throw std::runtime_error(("Process can not be created:" + CommandLine).toStdString());
  // Our copy of the renderer's end must go, or its end of the channel would never close.
  FWindowChildEnd.Reset();

  // The renderer reports ready before it reports idle, so once the wait ends the state
  // is known.
  if (!FWindow->WaitForIdle(FTimeouts.StartUp, FCancelled)) AbandonProcessor();
}

TRendererAnswer TPDFToImageConnector::OpenDocument(const QString& PdfPath, const QString& OutputFolder, int Value8,
                                                   std::uint8_t Value9) {
  if (FState != rp::kStateReady) return TRendererAnswer::NotReady;
  SendText(rp::kPdfPath, PdfPath);
  SendText(rp::kOutputFolder, OutputFolder);
  SendText(rp::kResolution, QString::number(Value8));
  SendText(rp::kSmoothing, QString::number(Value9));
  if (FState != rp::kStateReady) return TRendererAnswer::RendererGone;
  return Deliver(MakeMessage(rp::kStartJob), false, true);
}

TRendererAnswer TPDFToImageConnector::RenderPage(int Page, bool Posted) {
  FPageError = 0;
  if (FState != rp::kStateReady) return TRendererAnswer::NotReady;
  std::int64_t Answer = rp::kPageWritten;
  const TRendererAnswer Result =
      Deliver(MakeMessage(rp::kRenderPage, static_cast<std::uint64_t>(Page)), Posted, true, &Answer);
  if (Result == TRendererAnswer::Done && Answer < 0) {
    FPageError = Answer >= -std::numeric_limits<int>::max() ? static_cast<int>(-Answer) : EIO;
    return TRendererAnswer::NotWritten;
  }
  return Result;
}

TRendererAnswer TPDFToImageConnector::DocumentPageCount(int& Count) {
  Count = 0;
  if (FState != rp::kStateReady) return TRendererAnswer::NotReady;
  std::int64_t Answer = 0;
  const TRendererAnswer Result = Deliver(MakeMessage(rp::kPageCount), false, true, &Answer);
  if (Result == TRendererAnswer::Done || Result == TRendererAnswer::Refused)
    Count = Answer > 0 && Answer <= std::numeric_limits<int>::max() ? static_cast<int>(Answer) : 0;
  return Result;
}

void TPDFToImageConnector::EndJob() {
  if (FState != rp::kStateReady) return;
  Deliver(MakeMessage(rp::kEndJob), false);
}

void TPDFToImageConnector::SendText(std::uint8_t Code, const QString& Text) {
  if (FProcessorWindow == 0) return;
  platform::Message Msg = MakeMessage(rp::kCopyData);
  Msg.DataCode = Code;
  Msg.Data = Text.toUtf8();
  Msg.Data.append('\0');
  // The renderer's answer to a text is not looked at: the start of the job tells.
  Deliver(Msg, false);
}

void TPDFToImageConnector::StopProcessor() {
  if (FProcessorWindow != 0) FWindow->Post(MakeMessage(rp::kQuit));
  // Closing our end is the renderer's second reason to end; then it is reaped.
  FWindow->Close();
  FProcessInfo.Finish(FRequestCancelled ? kAfterCancel : kQuitGrace);
  FProcessorWindow = 0;
}

std::int64_t TPDFToImageConnector::WindowProc(const platform::Message& Msg) {
  if (Msg.Id == rp::kProcessorState) {
    FState = static_cast<std::uint8_t>(Msg.WParam & 0xFF);
    FProcessorWindow = FState == rp::kStateReady ? Msg.LParam : 0;
  }
  // Texts and notices from the renderer are accepted and not used.
  return 0;
}

TRendererAnswer TPDFToImageConnector::Deliver(const platform::Message& Msg, bool Posted, bool MayCancel,
                                              std::int64_t* Answer) {
  // Every message goes to the renderer's id; there is nowhere to send it before it is known.
  if (FProcessorWindow == 0) return TRendererAnswer::NotReady;
  if (Posted) {
    if (FWindow->Post(Msg)) return TRendererAnswer::Done;
    AbandonProcessor();
    return TRendererAnswer::RendererGone;
  }
  // Once the user has cancelled, the renderer may still be busy with the page it was asked
  // for; whatever it is told from then on gets only a short while.
  const std::chrono::milliseconds Limit = FRequestCancelled ? kAfterCancel : FTimeouts.Request;
  const platform::MessageChannel::SendResult Sent =
      FWindow->Send(Msg, Limit, MayCancel ? FCancelled : platform::MessageChannel::AbandonTest());
  switch (Sent.Status) {
    case platform::MessageChannel::SendStatus::Answered:
      if (Answer) *Answer = Sent.Answer;
      return Sent.Answer != 0 ? TRendererAnswer::Done : TRendererAnswer::Refused;
    case platform::MessageChannel::SendStatus::Abandoned:
      FRequestCancelled = true;
      return TRendererAnswer::Cancelled;
    case platform::MessageChannel::SendStatus::TimedOut:
      AbandonProcessor();
      return TRendererAnswer::TimedOut;
    case platform::MessageChannel::SendStatus::PeerGone:
      break;
  }
  AbandonProcessor();
  return TRendererAnswer::RendererGone;
}

void TPDFToImageConnector::AbandonProcessor() {
  // A renderer that is gone or does not answer gets nothing more; the job ends with the
  // pages written so far.
  FState = 0;
  FProcessorWindow = 0;
  FWindow->Close();
  FProcessInfo.Finish(std::chrono::milliseconds(0));
}
