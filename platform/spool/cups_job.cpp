#include "platform/spool/cups_job.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/spool/cups_connection.h"

namespace spool {
namespace {

bool CancelOn(const std::string& queue, int id) {
  UniqueHttp http = ConnectToServer();
  if (!http || cupsCancelJob2(http.get(), queue.c_str(), id, 0) > IPP_STATUS_OK_CONFLICTING) return false;
  ServerAnswered();
  return true;
}

// A job the server could not be told to cancel (it stopped answering) is
// cancelled when it answers again, so that it never prints unfinished.
// Tried every second for ten minutes, on a thread of its own: the run that
// dropped the job does not wait for the server.
void CancelWhenBack(std::string queue, int id) {
  std::thread([queue = std::move(queue), id] {
    for (int attempt = 0; attempt < 600; ++attempt) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      if (CancelOn(queue, id)) return;
    }
  }).detach();
}

}  // namespace

CupsJob::~CupsJob() {
  if (id_ > 0 && !finished_) Cancel();
  Close();
}

bool CupsJob::Fail(const std::string& what, const char* reason) {
  error_ = what + " on " + queue_ + ": " + (reason ? reason : cupsLastErrorString());
  return false;
}

void CupsJob::Close() {
  http_.reset();
  if (info_) cupsFreeDestInfo(info_);
  info_ = nullptr;
  if (dest_) cupsFreeDests(1, dest_);
  dest_ = nullptr;
}

bool CupsJob::Start(const std::string& queue, const std::string& title, const std::string& format,
                    const std::vector<JobOption>& options) {
  queue_ = queue;
  dest_ = cupsGetNamedDest(QueryConnection(), queue.c_str(), nullptr);
  if (!dest_) return Fail("The print queue could not be found");
  // A connection of the job's own to the server the client is set up for
  // (its socket, or its host), so that the job can be cancelled on another.
  http_ = ConnectToServer();
  if (!http_) return Fail("The print server could not be reached");
  info_ = cupsCopyDestInfo(http_.get(), dest_);
  if (!info_) return Fail("The print queue could not be asked");
  int count = 0;
  cups_option_t* list = nullptr;
  for (const JobOption& o : options) count = cupsAddOption(o.name.c_str(), o.value.c_str(), count, &list);
  const ipp_status_t created = cupsCreateDestJob(http_.get(), dest_, info_, &id_, title.c_str(), count, list);
  if (created > IPP_STATUS_OK_CONFLICTING || id_ <= 0) {
    cupsFreeOptions(count, list);
    id_ = 0;
    return Fail("The print job was refused");
  }
  ServerAnswered();
  const http_status_t started =
      cupsStartDestDocument(http_.get(), dest_, info_, id_, title.c_str(), format.c_str(), count, list, 1);
  cupsFreeOptions(count, list);
  if (started != HTTP_STATUS_CONTINUE) return Fail("The document could not be sent");
  documentOpen_ = true;
  return true;
}

bool CupsJob::Write(std::span<const uint8_t> bytes) {
  if (!documentOpen_) return false;
  if (bytes.empty()) return true;
  const http_status_t status =
      cupsWriteRequestData(http_.get(), reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (status == HTTP_STATUS_CONTINUE) return true;
  // A connection that broke (the server went, or closed it under the
  // document) leaves libcups' last error as the last answer had it,
  // "successful-ok": the connection's own error says why.
  if (status == HTTP_STATUS_ERROR) {
    const int error = httpError(http_.get());
    return Fail("The document could not be sent",
                error ? std::strerror(error) : "the print server closed the connection");
  }
  return Fail("The document could not be sent");
}

bool CupsJob::Finish() {
  if (!documentOpen_) return false;
  documentOpen_ = false;
  const ipp_status_t status = cupsFinishDestDocument(http_.get(), dest_, info_);
  if (status > IPP_STATUS_OK_CONFLICTING) return Fail("The print job failed");
  ServerAnswered();
  finished_ = true;
  return true;
}

void CupsJob::Cancel() {
  if (id_ <= 0 || finished_) return;
  documentOpen_ = false;
  finished_ = true;
  // The document's request may still be open on its connection: drop that
  // connection (the server sees the document end unfinished) and cancel on
  // a fresh one.
  http_.reset();
  if (CancelOn(queue_, id_)) return;
  if (error_.empty()) Fail("The print job could not be cancelled");
  CancelWhenBack(queue_, id_);
}

}  // namespace spool
