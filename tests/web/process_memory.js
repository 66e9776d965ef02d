// The peak memory of a browser's processes over a stretch of work, read from
// Linux's /proc: each process's peak resident size (VmHWM) is reset when the
// work starts and read when it ends, and the busiest process counts.
'use strict';

const fs = require('node:fs');

// The process and all its descendants.
function processTree(root) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // ended meanwhile
    }
  }
  const tree = [];
  for (const pending = [root]; pending.length > 0;) {
    const pid = pending.pop();
    tree.push(pid);
    pending.push(...(children.get(pid) || []));
  }
  return tree;
}

function peakKilobytes(pid) {
  try {
    const match = /^VmHWM:\s+(\d+) kB$/m.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
    return match ? Number(match[1]) : 0;
  } catch {
    return 0;
  }
}

// Runs work() and resolves with its result and the largest peak, in bytes,
// of any process under root while it ran.
async function measurePeak(root, work) {
  for (const pid of processTree(root)) {
    try {
      fs.writeFileSync(`/proc/${pid}/clear_refs`, '5');
    } catch {
      // not ours to reset: its peak then covers its whole life
    }
  }
  const result = await work();
  const peak = Math.max(0, ...processTree(root).map(peakKilobytes)) * 1024;
  return { result, peak };
}

module.exports = { measurePeak };
