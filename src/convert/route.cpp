// The route search over the conversion graph: the graph helpers, the cheapest
// route (Dijkstra with fixed tie rules), routes through a single-byte bridge,
// the route cache of the status record and the choice of the travel charsets
// between this side and a peer.
#include <cstring>
#include <initializer_list>

#include "convert/convert.hpp"
#include "frame/status.hpp"

namespace vel::convert {
namespace {

constexpr int32_t no_edge = LIG_NO_EDGE_COST;

inline bool single_byte_id(int32_t id) noexcept {
    const int32_t a = id < 0 ? -id : id;
    return a > 0 && a < 800;
}

inline int32_t magnitude(int32_t id) noexcept {
    return id < 0 ? -id : id;
}

// Writes edges and the 16-bit terminator into a route area (room for 5 edges
// and the terminator, as in an NlsRouteSlot).
void store_route(NlsRouteEdge *route, const NlsRouteEdge *edges, uint32_t n) noexcept {
    if (n) std::memcpy(route, edges, n * sizeof(NlsRouteEdge));
    const uint16_t end = 0;
    std::memcpy(reinterpret_cast<uint8_t *>(route) + n * sizeof(NlsRouteEdge), &end, sizeof end);
}

// The position of id in the graph; a search over a peer's graph (one with
// bridge edges) also looks an absent charset up as its negative.
int32_t position(const NlsGraph *g, int32_t id) noexcept {
    int32_t i = ligu2l(id, g->nodes);
    if (i < 0 && g->edges[2]) i = ligu2l(-id, g->nodes);
    return i < static_cast<int32_t>(g->count) ? i : -1;
}

template <typename F> void for_each_edge(const NlsGraph *g, F f) noexcept {
    for (const NlsRouteEdge *list : g->edges) {
        if (!list) continue;
        for (const NlsRouteEdge *e = list; e->source != 0; ++e)
            if (!f(*e)) return;
    }
}

// Dijkstra from `from` to `to`; the edges in order from `from`, bridges
// dropped. Returns false when there is no route of at most 5 stored edges.
bool search(const NlsGraph *g, int32_t to, int32_t from, NlsRouteEdge *edges, uint32_t *n,
            int32_t *bridge) noexcept {
    *bridge = 0;
    const int32_t a = position(g, to), b = position(g, from);
    if (a < 0 || b < 0) return false;
    const uint32_t count = g->count;
    int32_t dist[LIG_MAX_NODES];
    uint32_t pred[LIG_MAX_NODES];
    bool visited[LIG_MAX_NODES];
    for (uint32_t v = 0; v < count; ++v) {
        dist[v] = ligast(g, static_cast<uint32_t>(b), v);
        pred[v] = static_cast<uint32_t>(b);
        visited[v] = false;
    }
    visited[b] = true;
    for (;;) {
        int32_t u = -1;
        for (uint32_t v = 0; v < count; ++v)
            if (!visited[v] && dist[v] < no_edge && (u < 0 || dist[v] < dist[u]))
                u = static_cast<int32_t>(v);
        if (u < 0 || u == a) break;
        visited[u] = true;
        for (uint32_t v = 0; v < count; ++v) {
            if (visited[v]) continue;
            const int32_t c = ligast(g, static_cast<uint32_t>(u), v);
            if (c < no_edge && dist[u] + c <= dist[v]) {
                dist[v] = dist[u] + c;
                pred[v] = static_cast<uint32_t>(u);
            }
        }
    }
    if (a == b || dist[a] >= no_edge) return false;
    // Read the route back from `to`, then store it in order from `from`.
    const NlsRouteEdge *path[LIG_MAX_NODES];
    uint32_t len = 0;
    for (uint32_t v = static_cast<uint32_t>(a); v != static_cast<uint32_t>(b);) {
        if (len == count) return false;
        const NlsRouteEdge *e = ligfar(g, pred[v], v);
        if (!e) return false;
        path[len++] = e;
        v = pred[v];
    }
    uint32_t stored = 0;
    for (uint32_t k = len; k-- > 0;) {
        const NlsRouteEdge &e = *path[k];
        if (e.target == -e.source) {
            *bridge = magnitude(e.source);
            continue;
        }
        if (stored == max_route_edges) return false;
        edges[stored++] = e;
    }
    *n = stored;
    return true;
}

// The single-byte charset next to `end` for a bridge: the cheapest edge out of
// it (when out) or into it, whose other end is single-byte; US7ASCII when none.
int32_t bridge_charset(const NlsGraph *g, int32_t end, bool out, int32_t sign) noexcept {
    int32_t best = 0, cost = no_edge + 1;
    for_each_edge(g, [&](const NlsRouteEdge &e) {
        const int32_t self = out ? e.source : e.target, other = out ? e.target : e.source;
        if (self == end && single_byte_id(other) && e.cost < cost) {
            best = other;
            cost = e.cost;
        }
        return true;
    });
    return best ? best : sign;
}

NlsRouteEdge universal_step(int32_t from, int32_t to) noexcept {
    NlsRouteEdge e{};
    e.source = static_cast<int16_t>(from);
    e.target = static_cast<int16_t>(to);
    e.converter = 0;
    e.cost = 0;
    return e;
}

Nls search_through_bridge(const NlsGraph *g, int32_t to, int32_t from, NlsRouteEdge *edges,
                          uint32_t *n, int32_t *bridge) noexcept {
    *bridge = 0;
    if (!charset_by_id(static_cast<uint32_t>(magnitude(to))) ||
        !charset_by_id(static_cast<uint32_t>(magnitude(from))))
        return Nls::no_route;
    NlsRouteEdge part[max_route_edges];
    uint32_t m = 0;
    if (single_byte_id(to)) {
        const int32_t via = bridge_charset(g, from, true, to < 0 ? -1 : 1);
        if (via != from && !search(g, via, from, part, &m, bridge)) return Nls::route_failed;
        if (m + 1 > max_route_edges) return Nls::route_failed;
        std::memcpy(edges, part, m * sizeof(NlsRouteEdge));
        edges[m++] = universal_step(via, to);
    } else if (single_byte_id(from)) {
        const int32_t via = bridge_charset(g, to, false, from < 0 ? -1 : 1);
        if (via != to && !search(g, to, via, part, &m, bridge)) return Nls::route_failed;
        if (m + 1 > max_route_edges) return Nls::route_failed;
        edges[0] = universal_step(from, via);
        std::memcpy(edges + 1, part, m * sizeof(NlsRouteEdge));
        ++m;
    } else {
        return Nls::route_failed;
    }
    *n = m;
    return Nls::ok;
}

// ligsrg, then ligmbs: the route between two charsets of the graph.
Nls any_route(const NlsGraph *g, int32_t to, int32_t from, NlsRouteEdge *edges, uint32_t *n,
              int32_t *bridge) noexcept {
    if (search(g, to, from, edges, n, bridge)) return Nls::ok;
    return search_through_bridge(g, to, from, edges, n, bridge);
}

void builtin_graph(NlsGraph &g) noexcept {
    std::memset(&g, 0, sizeof g);
    g.count = ligful(g.nodes, 0, ligraw);
    g.edges[0] = ligraw;
}

void self_route(NlsRouteSlot &slot, uint16_t id) noexcept {
    slot.source_id = slot.destination_id = id;
    slot.route[0].source = static_cast<int16_t>(id);
    slot.route[0].target = static_cast<int16_t>(id);
    slot.route[1].source = 0;
}

void fill_slot(NlsRouteSlot &slot, uint16_t source, uint16_t destination, const NlsRouteEdge *edges,
               uint32_t n) noexcept {
    slot.source_id = source;
    slot.destination_id = destination;
    store_route(slot.route, edges, n);
}

// The edges of a route that lie on this side (positive ids), in order.
uint32_t local_part(const NlsRouteEdge *edges, uint32_t n, NlsRouteEdge *out) noexcept {
    uint32_t m = 0;
    for (uint32_t k = 0; k < n; ++k)
        if (edges[k].source > 0 && edges[k].target > 0) out[m++] = edges[k];
    return m;
}

void negate_edges(NlsRouteEdge *edges) noexcept {
    for (NlsRouteEdge *e = edges; e->source != 0; ++e) {
        e->source = static_cast<int16_t>(-e->source);
        e->target = static_cast<int16_t>(-e->target);
    }
}

} // namespace

uint32_t route_length(const NlsRouteEdge *route) noexcept {
    uint32_t n = 0;
    while (n < max_route_edges && route[n].source != 0) ++n;
    return n;
}

const NlsRouteEdge *cached_route(const NlsStatus *status, uint16_t source,
                                 uint16_t destination) noexcept {
    for (const NlsRouteSlot &slot : status->route_cache)
        if (slot.source_id == source && slot.destination_id == destination &&
            slot.route[0].source != 0)
            return slot.route;
    return nullptr;
}

const NlsRouteEdge *find_route(NlsStatus *status, uint16_t source, uint16_t destination) noexcept {
    const NlsRouteEdge *r = cached_route(status, source, destination);
    return r ? r : lighcm(destination, source, status);
}

} // namespace vel::convert

using namespace vel::convert;

// Appends the charsets of an edge list to a node list.
extern "C" VELMNT23_API uint32_t ligful(int16_t *nodes, uint32_t count,
                                        const NlsRouteEdge *edges) noexcept {
    if (!nodes) return 0;
    if (count > LIG_MAX_NODES) count = LIG_MAX_NODES;
    nodes[count] = 0;
    for (const NlsRouteEdge *e = edges; e && e->source != 0; ++e) {
        for (const int16_t id : {e->source, e->target}) {
            if (id == 0 || ligu2l(id, nodes) >= 0 || count == LIG_MAX_NODES) continue;
            nodes[count++] = id;
            nodes[count] = 0;
        }
    }
    return count;
}

// The index of a charset id in a zero-terminated node list.
extern "C" VELMNT23_API int32_t ligu2l(int32_t id, const int16_t *nodes) noexcept {
    if (!nodes || id == 0) return -1;
    for (int32_t i = 0; i < LIG_MAX_NODES && nodes[i] != 0; ++i)
        if (nodes[i] == id) return i;
    return -1;
}

// The first edge between two nodes of a graph.
extern "C" VELMNT23_API const NlsRouteEdge *ligfar(const NlsGraph *graph, uint32_t i,
                                                   uint32_t j) noexcept {
    if (!graph || i >= graph->count || j >= graph->count) return nullptr;
    const int16_t s = graph->nodes[i], t = graph->nodes[j];
    for (const NlsRouteEdge *list : graph->edges) {
        if (!list) continue;
        for (const NlsRouteEdge *e = list; e->source != 0; ++e)
            if (e->source == s && e->target == t) return e;
    }
    return nullptr;
}

// The cost of the edge between two nodes, 127 when there is none.
extern "C" VELMNT23_API int32_t ligast(const NlsGraph *graph, uint32_t i, uint32_t j) noexcept {
    const NlsRouteEdge *e = ligfar(graph, i, j);
    return e ? e->cost : LIG_NO_EDGE_COST;
}

// Searches the cheapest route from from_id to to_id.
extern "C" VELMNT23_API int32_t ligsrg(const NlsGraph *graph, int32_t to_id, int32_t from_id,
                                       NlsRouteEdge *route, NlsStatus *status) noexcept {
    NlsRouteEdge edges[max_route_edges];
    uint32_t n = 0;
    int32_t bridge = 0;
    if (!graph || !route || !search(graph, to_id, from_id, edges, &n, &bridge)) {
        vel::set_status(status, vel::Nls::route_failed);
        return 0;
    }
    store_route(route, edges, n);
    vel::set_status(status, vel::Nls::ok);
    return bridge;
}

// Searches a route through a single-byte bridge charset.
extern "C" VELMNT23_API int32_t ligmbs(const NlsGraph *graph, int32_t to_id, int32_t from_id,
                                       NlsRouteEdge *route, NlsStatus *status) noexcept {
    NlsRouteEdge edges[max_route_edges];
    uint32_t n = 0;
    int32_t bridge = 0;
    if (!graph || !route) {
        vel::set_status(status, vel::Nls::route_failed);
        return 0;
    }
    const vel::Nls r = search_through_bridge(graph, to_id, from_id, edges, &n, &bridge);
    vel::set_status(status, r);
    if (r != vel::Nls::ok) return 0;
    store_route(route, edges, n);
    return bridge;
}

// Finds the routes of a charset pair and its reverse into the route cache.
extern "C" VELMNT23_API NlsRouteEdge *lighcm(uint16_t dst_id, uint16_t src_id,
                                             NlsStatus *status) noexcept {
    if (!status) return nullptr;
    status->status_code = 0;
    NlsRouteSlot *slots = status->route_cache;
    if (dst_id == src_id) {
        self_route(slots[0], src_id);
        self_route(slots[1], src_id);
        return slots[0].route;
    }
    NlsGraph g;
    builtin_graph(g);
    NlsRouteEdge forward[max_route_edges], back[max_route_edges];
    uint32_t nf = 0, nb = 0;
    int32_t bridge;
    vel::Nls r = any_route(&g, dst_id, src_id, forward, &nf, &bridge);
    if (r == vel::Nls::ok) r = any_route(&g, src_id, dst_id, back, &nb, &bridge);
    if (r != vel::Nls::ok) {
        vel::set_status(status, r);
        return nullptr;
    }
    fill_slot(slots[0], src_id, dst_id, forward, nf);
    fill_slot(slots[1], dst_id, src_id, back, nb);
    return slots[0].route;
}

// Chooses the travel charsets between this side and a peer and caches the local routes.
extern "C" VELMNT23_API void ligpth(NlsRouteEdge *peer_edges, uint16_t local_id, uint16_t peer_id,
                                    uint16_t *wire_out, uint16_t *wire_in,
                                    NlsStatus *status) noexcept {
    uint16_t scratch_out, scratch_in;
    if (!wire_out) wire_out = &scratch_out;
    if (!wire_in) wire_in = &scratch_in;
    *wire_out = *wire_in = 0;
    if (!status) return;
    status->status_code = 0;
    if (local_id == LIG_UNIVERSAL_ID || peer_id == LIG_UNIVERSAL_ID) {
        vel::set_status(status, vel::Nls::no_route);
        return;
    }
    if (local_id < 800 && peer_id < 800) {
        uint16_t wire = peer_id;
        if (!charset_by_id(local_id))
            wire = local_id;
        else if (!charset_by_id(peer_id))
            wire = LIG_UNIVERSAL_ID;
        *wire_out = *wire_in = wire;
        return;
    }
    static const NlsRouteEdge empty[1] = {};
    if (!peer_edges) peer_edges = const_cast<NlsRouteEdge *>(empty);
    NlsGraph g;
    builtin_graph(g);
    // Charsets both sides know become bridges between the two halves.
    NlsRouteEdge bridges[LIG_MAX_NODES + 1] = {};
    uint32_t nbridges = 0;
    for (uint32_t i = 0; i < g.count; ++i) {
        const int16_t x = g.nodes[i];
        bool shared = false;
        for (const NlsRouteEdge *e = peer_edges; e->source != 0 && !shared; ++e)
            shared = e->source == x || e->target == x;
        if (shared) bridges[nbridges++] = universal_step(-x, x);
    }
    negate_edges(peer_edges);
    g.count = ligful(g.nodes, g.count, peer_edges);
    g.edges[1] = peer_edges;
    g.edges[2] = bridges;

    NlsRouteEdge edges[max_route_edges], local[max_route_edges];
    uint32_t n = 0;
    int32_t bridge = 0;
    vel::Nls r = any_route(&g, local_id, -static_cast<int32_t>(peer_id), edges, &n, &bridge);
    if (r == vel::Nls::ok) {
        const uint16_t in = static_cast<uint16_t>(
            bridge ? bridge : (n && edges[0].source > 0 ? peer_id : local_id));
        *wire_in = in;
        if (in == local_id)
            self_route(status->route_cache[0], local_id);
        else
            fill_slot(status->route_cache[0], in, local_id, local, local_part(edges, n, local));
        for (uint32_t k = 0; k < nbridges; ++k) {
            bridges[k].source = static_cast<int16_t>(-bridges[k].source);
            bridges[k].target = static_cast<int16_t>(-bridges[k].target);
        }
        r = any_route(&g, -static_cast<int32_t>(peer_id), local_id, edges, &n, &bridge);
        if (r == vel::Nls::ok) {
            const uint16_t out = static_cast<uint16_t>(
                bridge ? bridge : (n && edges[0].source > 0 ? peer_id : local_id));
            *wire_out = out;
            if (out == local_id)
                self_route(status->route_cache[1], local_id);
            else
                fill_slot(status->route_cache[1], local_id, out, local,
                          local_part(edges, n, local));
        }
    }
    negate_edges(peer_edges);
    if (r != vel::Nls::ok) vel::set_status(status, r);
}
