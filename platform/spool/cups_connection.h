// Connections to the print server the client is set up for (its socket, or
// its host). A server that stops answering (stopped, hung) fails a request
// after a few seconds without progress instead of the system's minute; once
// one request has stalled, later ones wait only briefly until the server
// answers again, so a print run does not wait once for every question it
// asks a server that is gone.
#pragma once

#include <memory>

#include <cups/cups.h>

namespace spool {

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
using UniqueHttp = std::unique_ptr<http_t, HttpClose>;

// A new connection of the caller's own (a job's document, a cancel).
UniqueHttp ConnectToServer();

// The calling thread's connection for queries (queues, their capabilities),
// made when first needed and made again after a failed request.
http_t* QueryConnection();

// Called after a complete answer: the server is back to the full wait.
void ServerAnswered();

}  // namespace spool
