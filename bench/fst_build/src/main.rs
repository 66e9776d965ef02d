// Builds an fst set of the lines of a sorted, duplicate-free list (LF ends):
// fst_build SORTED OUTPUT
use std::io::{BufWriter, Write};

fn main() {
    let args: Vec<String> = std::env::args().collect();
    if args.len() != 3 {
        eprintln!("usage: fst_build SORTED OUTPUT");
        std::process::exit(2);
    }
    let words = std::fs::read(&args[1]).expect("cannot read the list");
    let out = std::fs::File::create(&args[2]).expect("cannot create the output");
    let mut builder = fst::SetBuilder::new(BufWriter::new(out)).expect("builder");
    let body = words.strip_suffix(b"\n").unwrap_or(&words);
    for word in body.split(|&b| b == b'\n') {
        builder.insert(word).expect("the list must be sorted and without duplicates");
    }
    builder.into_inner().expect("cannot write the set").flush().expect("cannot write the set");
}
